#pragma once

#include <QDateTime>
#include <QImage>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pageglance {

// Writes a PDF 1.4 file whose pages are pictures, one image per page: an 8-bit indexed-colour
// image compressed with deflate (DrawBitmap) or a JPEG image (DrawJPEG). Two ways to drive it:
// - BeginDoc(), for each page DrawBitmap, DrawJPEG or DrawEncoded with NewPage between pages,
//   EndDoc(): the pictures wait in memory and EndDoc writes the file;
// - BeginDoc(pages, x, y, pictureSize) when every page is one picture of the same size, then
//   WritePicture for each page in order, EndDoc(): everything before the pictures is written
//   at once and each picture as it comes, so the file grows while later pages are being made.
// The file is written under a temporary name beside FileName and renamed into place by EndDoc;
// nothing goes to other files.
class TPrintPDF {
public:
    TPrintPDF();
    ~TPrintPDF();
    TPrintPDF(TPrintPDF&&) noexcept;
    TPrintPDF& operator=(TPrintPDF&&) noexcept;

    std::string FileName;
    // Information entries; any text is written escaped as a PDF string.
    std::string TITLE, Author, Creator, Keywords, Subject, Producer;
    int PageWidth = 612;   // points: media box and scale of the pictures
    int PageHeight = 792;
    bool Compress = true;  // deflate content streams and indexed images
    // The resolution the page pictures were made at (pixels per inch).
    int ScreenDpiX = 96, ScreenDpiY = 96;
    // The creation date written; the current local time when not set.
    QDateTime CreationDate;

    int PageNumber() const { return pageNumber_; }

    void BeginDoc();
    // Places the bitmap as the picture of the current page: left edge at x points, top edge y
    // points below the top of the page.
    void DrawBitmap(int x, int y, const QImage& bitmap);
    void DrawJPEG(int x, int y, const QImage& bitmap);
    void NewPage();
    // A page picture encoded for the file: made on any thread by Encode, placed in page order
    // by DrawEncoded or WritePicture (DrawBitmap and DrawJPEG do both at once).
    struct EncodedPicture {
        int width = 0, height = 0;
        std::string colourLines, filter, data;
    };
    static EncodedPicture Encode(const QImage& bitmap, bool jpeg, bool compress);
    void DrawEncoded(int x, int y, EncodedPicture picture);

    // Opens the file of `pages` pages (at least one), each one picture of `pictureSize` pixels
    // placed at x, y as DrawBitmap places it. Throws core::Error (File).
    void BeginDoc(int pages, int x, int y, QSize pictureSize);
    // The next page's picture. Throws core::Error (File; Internal when the picture does not have
    // the size given to BeginDoc or all pages have theirs).
    void WritePicture(const EncodedPicture& picture);

    // Finishes and writes the file. Throws core::Error (File; Internal when a file begun with
    // a page count lacks pictures).
    void EndDoc();

    // The file's bytes once EndDoc has written them (tests).
    std::string bytes() const;

private:
    struct Output;
    void writeHead(const std::vector<std::string>& pageOperators, int pictures);
    void writePicture(const EncodedPicture& picture);
    void writeTail();
    std::string placement(int x, int y, int width, int height, int picture) const;

    std::unique_ptr<Output> out_;
    QDateTime created_;
    int pageNumber_ = 0;
    // Given by BeginDoc with a page count; zero when the pictures wait in memory.
    int streamedPages_ = 0;
    QSize streamedSize_;
    // Waiting for EndDoc: each page's operators and the pictures in order.
    std::vector<std::string> operators_;
    std::vector<EncodedPicture> pictures_;
};

// A PDF literal string: "(" text ")" with "\", "(", ")" and line ends escaped; a text with
// bytes above 127 is written as UTF-16BE with its byte-order mark.
std::string pdfString(const std::string& utf8);

// The picture reduced to 8 bits per pixel: its own colours in the order they first appear when
// it has at most 256, else Qt's nearest palette.
QImage reduceTo8Bit(const QImage& image);

}  // namespace pageglance
