#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace core {
class MessageService;
struct FormatSettings;
}  // namespace core

namespace hostshell {

struct Translation;

// The version data of one file: its lines "key=value" in a fixed order (FileName, FileSize,
// CreateDate, LastChange, FileDescription, ProductVersion, ProductName) and its kind: 0 no
// version block, 3 an ordinary one, 1 a special build, 2 a private build.
class TFileVersion {
public:
    // Reads the file at once. A file that cannot be read is told in a box (through `prompts`)
    // and keeps the lines gathered before the failure.
    TFileVersion(const std::filesystem::path& path, const Translation& translation,
                 const core::FormatSettings& format, core::MessageService& prompts);

    const std::vector<std::pair<std::string, std::string>>& lines() const { return lines_; }
    // The value of a key; empty when the file has no such line.
    std::string value(const std::string& key) const;
    int kind() const { return kind_; }
    bool complete() const { return complete_; }

private:
    bool FormVersionData(const std::filesystem::path& path, const Translation& translation,
                         const core::FormatSettings& format);

    std::vector<std::pair<std::string, std::string>> lines_;
    int kind_ = 0;
    bool complete_ = false;
};

// The file versions window: one row per file with its version, product, description, size and
// times, special builds in blue; "Export to a text file" (Ctrl+R) writes the table as fixed-width
// text to "<caption>.txt" in the current folder.
class TShowVer : public QDialog {
public:
    TShowVer(const std::string& title, const std::string& heading,
             const std::vector<std::filesystem::path>& files, const Translation& translation,
             const core::FormatSettings& format, core::MessageService& prompts,
             QWidget* parent = nullptr);

    QTableWidget* table() const { return grid_; }
    QLabel* headingLabel() const { return heading_; }
    QPushButton* closeButton() const { return btnClose_; }
    // The export's text: header, a line of "*", one line per file.
    std::vector<std::string> exportLines() const;
    // Saves the export beside the current folder and tells where; returns the file written.
    std::filesystem::path Export();

    static constexpr int kColumns = 7;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    core::MessageService& prompts_;
    QTableWidget* grid_ = nullptr;
    QLabel* heading_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPoint dragFrom_;
    bool dragging_ = false;
};

// Shows the versions of `files` modally.
void ShowVersions(const std::string& title, const std::string& heading,
                  const std::vector<std::filesystem::path>& files, const Translation& translation,
                  core::MessageService& prompts, QWidget* parent);

}  // namespace hostshell
