#pragma once

#include <QDateTime>
#include <QImage>

#include <string>
#include <string_view>
#include <vector>

namespace pageglance {

// Writes a PDF 1.4 file whose pages are pictures, one image per page: an 8-bit indexed-colour
// image compressed with deflate (DrawBitmap) or a JPEG image (DrawJPEG). Drive it in the order
// BeginDoc, for each page DrawBitmap or DrawJPEG with NewPage between pages, EndDoc. The file is
// assembled in memory and written by EndDoc; nothing goes to other files.
class TPrintPDF {
public:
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
    // by DrawEncoded (DrawBitmap and DrawJPEG do both at once).
    struct EncodedPicture {
        int width = 0, height = 0;
        std::string colourLines, filter, data;
    };
    static EncodedPicture Encode(const QImage& bitmap, bool jpeg, bool compress);
    void DrawEncoded(int x, int y, EncodedPicture picture);
    // Writes the file (under a temporary name renamed into place). Throws core::Error (File).
    void EndDoc();

    // The file's bytes once EndDoc has written them (tests).
    std::string bytes() const;

private:
    void line(std::string& to, const std::string& text);
    void finishObject(const std::string& text);
    void openContent();
    void closeContent();
    int nextObject() { return ++objectCounter_; }

    std::vector<std::string_view> pieces() const;

    // The file in pieces: the objects before the pictures (head_), each picture, and those after
    // them (file_, which collects whatever is being finished).
    std::string head_, file_;
    int objectCounter_ = 0;
    long long offset_ = 0;
    std::vector<long long> offsets_;
    std::vector<int> contents_;
    struct PictureObject {
        std::string head;  // object line (once numbered) to "stream"
        std::string data;
    };
    std::vector<PictureObject> images_;
    int pageNumber_ = 0;
    int pagesWritten_ = 0;
    std::string object_;      // the open content-stream object
    std::string operators_;   // the current page's operators
    std::size_t headSize_ = 0;
    int contentObject_ = 0;
};

// A PDF literal string: "(" text ")" with "\", "(", ")" and line ends escaped; a text with
// bytes above 127 is written as UTF-16BE with its byte-order mark.
std::string pdfString(const std::string& utf8);

// The picture reduced to 8 bits per pixel: its own colours in the order they first appear when
// it has at most 256, else Qt's nearest palette.
QImage reduceTo8Bit(const QImage& image);

}  // namespace pageglance
