/*
 * Converts border edges between a line style plus weight and the single stored BorderStyle, and
 * tells date or time number formats from others by scanning their code. BorderEdge::from folds the
 * pair into one value, and lineStyle and weight each recover one half of it. The folding loses
 * detail, so a round trip can return a different pair. The functions share no state.
 */
#include "sheet/CellFormat.h"

namespace sheet {

BorderEdge BorderEdge::from(LineStyle line, BorderWeight weight) {
    BorderEdge edge;
    // Thick counts as medium for dashed kinds, so Dash with Thick becomes MediumDashed and
    // weight() then reports Medium.
    const bool medium = weight == BorderWeight::Medium || weight == BorderWeight::Thick;
    switch (line) {
    case LineStyle::None: edge.style = BorderStyle::None; break;
    case LineStyle::Continuous:
        edge.style = weight == BorderWeight::Hairline ? BorderStyle::Hair
                     : weight == BorderWeight::Medium ? BorderStyle::Medium
                     : weight == BorderWeight::Thick  ? BorderStyle::Thick
                                                      : BorderStyle::Thin;
        break;
    case LineStyle::Dash: edge.style = medium ? BorderStyle::MediumDashed : BorderStyle::Dashed; break;
    // A hairline Dot is stored as Hair, which lineStyle() reads back as Continuous.
    case LineStyle::Dot: edge.style = weight == BorderWeight::Hairline ? BorderStyle::Hair : BorderStyle::Dotted; break;
    case LineStyle::Double: edge.style = BorderStyle::Double; break;
    case LineStyle::DashDot: edge.style = medium ? BorderStyle::MediumDashDot : BorderStyle::DashDot; break;
    case LineStyle::DashDotDot: edge.style = medium ? BorderStyle::MediumDashDotDot : BorderStyle::DashDotDot; break;
    case LineStyle::SlantDashDot: edge.style = BorderStyle::SlantDashDot; break;
    }
    // Only style is set here; color keeps its default, so a caller wanting a colour must assign it
    // afterwards.
    return edge;
}

LineStyle BorderEdge::lineStyle() const {
    switch (style) {
    case BorderStyle::None: return LineStyle::None;
    case BorderStyle::Dashed: case BorderStyle::MediumDashed: return LineStyle::Dash;
    case BorderStyle::Dotted: return LineStyle::Dot;
    case BorderStyle::Double: return LineStyle::Double;
    case BorderStyle::DashDot: case BorderStyle::MediumDashDot: return LineStyle::DashDot;
    case BorderStyle::DashDotDot: case BorderStyle::MediumDashDotDot: return LineStyle::DashDotDot;
    case BorderStyle::SlantDashDot: return LineStyle::SlantDashDot;
    // Thin, Medium, Thick and Hair are all solid lines here, differing only in weight().
    default: return LineStyle::Continuous;
    }
}

BorderWeight BorderEdge::weight() const {
    switch (style) {
    case BorderStyle::Hair: return BorderWeight::Hairline;
    case BorderStyle::Medium: case BorderStyle::MediumDashed: case BorderStyle::MediumDashDot:
    case BorderStyle::MediumDashDotDot: case BorderStyle::SlantDashDot: return BorderWeight::Medium;
    case BorderStyle::Thick: return BorderWeight::Thick;
    default: return BorderWeight::Thin;
    }
}

// Returns true at the first date letter outside literals, so 0.00"m" is false while h:mm is true
// at its h. An unclosed quote runs to the end and gives false.
bool isDateFormat(const std::string& code) {
    bool inQuote = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (inQuote) {
            if (c == '"') inQuote = false;
            continue;
        }
        if (c == '"') { inQuote = true; continue; }
        // Skips the following character too, since it is a literal, padding width or fill
        // character.
        if (c == '\\' || c == '_' || c == '*') { ++i; continue; }
        if (c == '[') {
            const size_t close = code.find(']', i);
            if (close == std::string::npos) return false;
            const std::string inner = code.substr(i + 1, close - i - 1);
            if (inner == "h" || inner == "hh" || inner == "m" || inner == "mm" || inner == "s" || inner == "ss")
                return true;
            // Other brackets are skipped whole, so the d in [Red] doesn't count as a day.
            i = close;
            continue;
        }
        if (c == ';') return false;  // only the first section decides
        switch (c) {
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default: break;
        }
        if (c == 'G' || c == 'g') {  // "General"
            if (code.compare(i, 7, "General") == 0 || code.compare(i, 7, "general") == 0) i += 6;
        }
    }
    return false;
}

}  // namespace sheet
