#pragma once

#include "widgets/widgets_export.h"

namespace widgets {

class TQMVSources;

// Fills a window's text source from the text catalogue in the user's language: the texts of
// ids 101..145 and blue (98, 99) as the highlight colours. Run it again after the language
// changed, then refresh the window's controls (TQMVSourcesReference::UpdateLinkSources).
//
//   auto* sources = new widgets::TQMVDefSources(window);
//   widgets::FillSourcesFromCatalogue(*sources);
//   reference->SetQMVSources(sources);
WIDGETS_EXPORT void FillSourcesFromCatalogue(TQMVSources& sources);

}  // namespace widgets
