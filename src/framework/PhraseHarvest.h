#pragma once

#include "framework/framework_export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace framework {

// Where harvested phrases go: the translators' tables of the database (module and window rows,
// then one saved phrase each). Implemented over the database session.
class FRAMEWORK_EXPORT PhraseHarvestSink {
public:
    virtual ~PhraseHarvestSink();
    // Stores the phrases of one window of the running module; throws core::Error on failure.
    virtual void saveRussianPhrases(const QString& windowClassName, const QStringList& phrases) = 0;
};

// The translators' harvest: every Russian text a window shows, sorted, trimmed, without
// duplicates, handed to the sink. It runs only where the debug library lies beside the program
// and only for a Russian user.
class FRAMEWORK_EXPORT PhraseHarvest {
public:
    static void setSink(std::shared_ptr<PhraseHarvestSink> sink);
    // The debug library whose presence enables the harvest; by default Debugaid.so in the
    // program's folder.
    static void setDebugLibraryPath(QString path);
    static QString debugLibraryPath();

    // The window's caption and its controls' captions, hints, texts, items, lines and column
    // titles that hold Russian letters, and the extra phrases.
    static QStringList collect(QWidget* window, const QStringList& extraPhrases);
    // The whole harvest for one window.
    static void run(QWidget* window, const QString& windowClassName,
                    const QStringList& extraPhrases);
};

}  // namespace framework
