/*
 * Shows the version data of a list of files in a table and writes that table out as text.
 * TFileVersion reads one file into key and value pairs in its constructor; TShowVer makes one per
 * row and copies its values into the grid by the keys of kColumnDefs. exportLines takes its text
 * from the grid, not from the files, and Export writes those lines to disk. An unreadable file
 * costs only its own row's data, as its error is shown in a box and the remaining files are still
 * read.
 */
#include "hostshell/TShowVer.h"

#include "hostshell/AdminContext.h"
#include "hostshell/Translation.h"

#include "core/DateTime.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/FormatSettings.h"
#include "core/MessageService.h"
#include "core/TextUtils.h"
#include "framework/UiAction.h"
#include "host/VersionBlock.h"
#include "textbank/ComLanguages.h"
#include "textbank/ComResources.h"
#include "textbank/DisplayFormats.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

namespace hostshell {
namespace {

// One column of the window: its caption, the TFileVersion key that fills it, its grid width in
// pixels and its export width in characters.
struct Column {
    const textbank::NamedText* caption;
    const char* key;
    int pixels;
    std::size_t characters;
};
// Each key has to match one that FormVersionData stores, or the column stays empty. The pixel
// widths add up to 766, the character widths to 165, which is the length of an export line.
const Column kColumnDefs[TShowVer::kColumns] = {
    {&textbank::rstrVerModule, "FileName", 100, 25},
    {&textbank::rstrVerVersion, "ProductVersion", 64, 10},
    {&textbank::rstrVerProject, "ProductName", 100, 20},
    {&textbank::rstrVerDescription, "FileDescription", 170, 60},
    {&textbank::rstrVerSize, "FileSize", 72, 10},
    {&textbank::rstrVerCreated, "CreateDate", 120, 20},
    {&textbank::rstrVerChanged, "LastChange", 140, 20},
};
constexpr int kKindRole = Qt::UserRole + 1;

// tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes January 2024.
// A time that localtime_r cannot convert throws, which ends the reading of that file.
core::DateTime localTime(std::int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        throw core::Error(core::ErrorCategory::File, "The file time cannot be converted");
    return core::DateTime::fromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                        local.tm_hour, local.tm_min, local.tm_sec);
}

// Characters, not bytes: the export is read as text, and the descriptions are Russian.
std::string fitted(const std::string& text, std::size_t width) {
    QString s = qs(text);
    // Too long a text is cut to one less than the width: 12 characters in a field of 10 become 9
    // and a blank, which keeps them apart from the next column. A text of exactly 10 stays whole.
    if (std::size_t(s.size()) > width) s.truncate(qsizetype(width) - 1);
    return s.leftJustified(qsizetype(width), ' ').toStdString();
}

}  // namespace

TFileVersion::TFileVersion(const std::filesystem::path& path, const Translation& translation,
                           const core::FormatSettings& format, core::MessageService& prompts) {
    // After an exception complete_ stays false and kind_ stays 0, while the lines gathered so far
    // remain readable through value().
    try {
        complete_ = FormVersionData(path, translation, format);
    } catch (const std::exception& e) {
        prompts.showMessage({framework::userMessageOf(e),
                             textbank::text(textbank::rstrNotification), core::MessageIcon::Error});
    }
}

std::string TFileVersion::value(const std::string& key) const {
    for (const auto& [k, v] : lines_)
        if (k == key) return v;
    return {};
}

bool TFileVersion::FormVersionData(const std::filesystem::path& path,
                                   const Translation& translation,
                                   const core::FormatSettings& format) {
    // Stored before the file is opened, so even a file that cannot be read shows its name.
    lines_.emplace_back("FileName", path.filename().string());
    std::ifstream in(path, std::ios::binary);
    // Plain stat has no creation time; with statx, stx_mask tells whether the file system supplied
    // one. After a failed open statx is not called, so it cannot overwrite the errno of the open.
    struct statx info {};
    if (!in || statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_SIZE, &info) != 0)
        throw core::Error(core::ErrorCategory::File,
                          path.string() + ": " + std::strerror(errno ? errno : ENOENT));
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // A file system that keeps no creation time gives the last change as the creation.
    const std::int64_t created =
        (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    const std::string when = format.shortDateFormat + " " + format.shortTimeFormat;
    lines_.emplace_back("FileSize",
                        core::FormatFloat("#,##", double(info.stx_size & 0xFFFFFFFFu), format));
    lines_.emplace_back("CreateDate", core::FormatDateTime(when, localTime(created), format));
    lines_.emplace_back("LastChange",
                        core::FormatDateTime(when, localTime(info.stx_mtime.tv_sec), format));
    const auto block = host::readVersionBlock(bytes);
    // A missing version block is not a failure: the three keys are stored empty, kind_ stays 0 and
    // the data counts as complete.
    if (!block) {
        for (const char* key : {"FileDescription", "ProductVersion", "ProductName"})
            lines_.emplace_back(key, "");
        return true;
    }
    auto get = [&](const char* key) {
        const auto found = block->find(key);
        return found == block->end() ? std::string() : found->second;
    };
    lines_.emplace_back("FileDescription", translation.TranslateAplText(get("FileDescription")));
    lines_.emplace_back("ProductVersion", get("ProductVersion"));
    lines_.emplace_back("ProductName", translation.TranslateAplText(get("ProductName")));
    // Only the presence of a key counts, not its value. PrivateBuild is tested first, so a block
    // with both keys gives 2, not 1.
    kind_ = block->count("PrivateBuild") ? 2 : block->count("SpecialBuild") ? 1 : 3;
    return true;
}

TShowVer::TShowVer(const std::string& title, const std::string& heading,
                   const std::vector<std::filesystem::path>& files, const Translation& translation,
                   const core::FormatSettings& format, core::MessageService& prompts,
                   QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), prompts_(prompts) {
    setObjectName("TShowVer");
    setWindowTitle(qs(title));
    heading_ = new QLabel(qs(heading), this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setAutoFillBackground(true);
    QPalette palette = heading_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    heading_->setPalette(palette);
    heading_->setMargin(4);
    // Lets presses on the heading fall through to the dialog, whose mousePressEvent starts the
    // drag.
    heading_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* closeX = new QToolButton(this);
    closeX->setText("X");
    connect(closeX, &QToolButton::clicked, this, &QDialog::reject);

    // Without files one blank row remains; it has no items, which is why exportLines checks for
    // null cells.
    grid_ = new QTableWidget(std::max<int>(1, int(files.size())), kColumns, this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(QLabel().sizeHint().height() + 4);
    int width = 0;
    for (int c = 0; c < kColumns; ++c) {
        grid_->setHorizontalHeaderItem(
            c, new QTableWidgetItem(qs(textbank::text(*kColumnDefs[c].caption))));
        grid_->setColumnWidth(c, kColumnDefs[c].pixels);
        width += kColumnDefs[c].pixels;
    }
    for (std::size_t r = 0; r < files.size(); ++r) {
        // The file is read right here, so the box for an unreadable one appears before this window
        // does.
        const TFileVersion version(files[r], translation, format, prompts_);
        for (int c = 0; c < kColumns; ++c) {
            auto* cell = new QTableWidgetItem(qs(version.value(kColumnDefs[c].key)));
            cell->setData(kKindRole, version.kind());
            if (version.kind() == 1) cell->setForeground(Qt::blue);
            grid_->setItem(int(r), c, cell);
        }
    }

    auto* exportAction = new QAction(qs(textbank::rstr_to_ExportToText), this);
    exportAction->setObjectName("acExport");
    exportAction->setShortcut(QKeySequence("Ctrl+R"));
    connect(exportAction, &QAction::triggered, this,
            [this] { framework::runAction("TShowVer.acExport", nullptr, [this] { Export(); }); });
    addAction(exportAction);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->addAction(exportAction);
    btnClose_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                qs(textbank::rstr_to_Close), this);
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(heading_, 1);
    top->addWidget(closeX);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    layout->addLayout(bottom);
    // The columns take 766 pixels, so the window opens 766 + 15 + 45 = 826 wide.
    resize(width + 15 + 45, 360);
}

// The heading stands for the caption bar: pressing on it moves the window.
void TShowVer::mousePressEvent(QMouseEvent* event) {
    // Set anew on each press, so a press elsewhere ends dragging without a release handler.
    dragging_ = heading_->geometry().contains(event->position().toPoint());
    // The pointer's offset from the window's corner: pressed at 500,300 with the window at 450,280
    // it is 50,20, and moving to 600,350 puts the window at 550,330.
    dragFrom_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void TShowVer::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragFrom_);
    QDialog::mouseMoveEvent(event);
}

std::vector<std::string> TShowVer::exportLines() const {
    std::vector<std::string> lines;
    std::string header;
    for (int c = 0; c < kColumns; ++c)
        header +=
            fitted(grid_->horizontalHeaderItem(c)->text().toStdString(), kColumnDefs[c].characters);
    lines.push_back(header);
    // Counted in characters, since size() of the std::string would give bytes and make the line
    // too long under Cyrillic captions.
    lines.push_back(std::string(std::size_t(qs(header).size()), '*'));
    for (int r = 0; r < grid_->rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < kColumns; ++c) {
            const QTableWidgetItem* cell = grid_->item(r, c);
            line += fitted(cell ? cell->text().toStdString() : std::string(),
                           kColumnDefs[c].characters);
        }
        lines.push_back(line);
    }
    return lines;
}

std::filesystem::path TShowVer::Export() {
    const std::filesystem::path file =
        std::filesystem::current_path() / (windowTitle().toStdString() + ".txt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : exportLines()) out << line << "\n";
    // close() flushes, so the check after it catches a failed write as well as a failed open, and
    // the message appears only after both have succeeded.
    out.close();
    if (!out)
        throw core::Error(core::ErrorCategory::File, "The export could not be written",
                          file.string());
    prompts_.showMessage({"\"" + file.string() + "\"", textbank::text(textbank::rstrNotification),
                          core::MessageIcon::Information});
    return file;
}

void ShowVersions(const std::string& title, const std::string& heading,
                  const std::vector<std::filesystem::path>& files, const Translation& translation,
                  core::MessageService& prompts, QWidget* parent) {
    // The constructor reads all the files, so the wait for them comes before exec().
    TShowVer window(title, heading, files, translation, textbank::displayFormats(), prompts,
                    parent);
    window.exec();
}

}  // namespace hostshell
