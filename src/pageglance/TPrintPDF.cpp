// The PDF of page pictures, for N pages with one picture each:
//
//   %PDF-1.4
//   1            information (/Producer /Author /CreationDate /Creator /Keywords /Subject /Title)
//   2p, 2p+1     content stream of page p ("q w 0 0 h x y cm /Imk Do Q") and its length
//   O = 2N+2     outlines
//   O+1..O+14    the 14 standard Type 1 fonts (declared, never used)
//   P = O+15     page tree  --kids-->  pages
//   R = P+1      resources: /XObject /Imk -> images, /Font /Fi -> fonts
//   R+1..R+N     images (/Indexed /DeviceRGB + FlateDecode, or /DCTDecode)
//   R+N+1..R+2N  pages: /Parent P, /MediaBox, /Contents 2p, /Resources R
//   C = R+2N+1   catalog: /Pages P, /Outlines O
//   xref, trailer (/Size C+1 /Root C /Info 1), startxref, %%EOF
//
// Every line ends with CR LF. Objects are written in the order of their numbers; the
// cross-reference entries are the offsets recorded as each one began. Everything before the
// images depends only on the number of pages and where each picture goes, so when both are known
// at the start the images are written one by one as they are made.
#include "pageglance/TPrintPDF.h"

#include "pageglance/JpegEncoder.h"

#include "core/Error.h"
#include "pages/ExportFilter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace pageglance {

namespace {

const char* const kBaseFonts[14] = {
    "Helvetica",   "Helvetica-Bold",  "Helvetica-Oblique",  "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",    "Courier-Oblique",    "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",      "Times-Italic",       "Times-BoldItalic",
    "Symbol",      "ZapfDingbats"};

// compressBound gives the largest size the compressed data can reach, so one call with one buffer
// is enough. compress2 then replaces size with the length really used, and the resize cuts the
// string to it.
std::string deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

std::string ref(int n) { return std::to_string(n) + " 0 R"; }
std::string obj(int n) { return std::to_string(n) + " 0 obj"; }

// Adds the CR LF that ends the text; data that must keep its exact bytes is appended without it.
void line(std::string& to, std::string_view text) {
    to += text;
    to += "\r\n";
}

}  // namespace

// The escaping runs over the encoded bytes, not the characters, because half of a UTF-16 unit can
// equal a bracket, a backslash or a line end. For example U+010D becomes FE FF 01 0D, and the 0D
// goes out as "\r"; a bare carriage return inside a literal string would be read back as a line
// feed.
std::string pdfString(const std::string& utf8) {
    std::string bytes;
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 128;
    if (ascii) {
        bytes = utf8;
    } else {
        std::u16string wide = QString::fromStdString(utf8).toStdU16String();
        bytes = "\xFE\xFF";
        for (char16_t c : wide) {
            bytes += static_cast<char>(c >> 8);
            bytes += static_cast<char>(c & 0xFF);
        }
    }
    std::string out = "(";
    for (char c : bytes) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out + ")";
}

namespace {

// Up to 256 colours numbered in the order they first appear. A small open-addressing table:
// a page picture asks it only where the colour changes along a row.
class FirstColours {
public:
    // The colour's number, or -1 when it is new and 256 colours are taken.
    int numberOf(QRgb colour) {
        // Multiplying spreads similar colours over the table, and the top kBits bits of the
        // product choose the first slot. The probe moves on by one and wraps at the end. It always
        // stops, because at most 256 of the 512 slots are ever filled.
        std::uint32_t slot = (colour * 0x9E3779B1u) >> (32 - kBits);
        for (;; slot = (slot + 1) & (kSlots - 1)) {
            Slot& s = slots_[slot];
            if (s.number >= 0 && s.colour == colour) return s.number;
            if (s.number < 0) {
                // Tested only once the colour is known to be absent, so colours already numbered
                // are still found when the table is full.
                if (colours_.size() == 256) return -1;
                s = {colour, int(colours_.size())};
                colours_.push_back(colour);
                return s.number;
            }
        }
    }
    const QList<QRgb>& colours() const { return colours_; }

private:
    static constexpr int kBits = 9;
    static constexpr std::uint32_t kSlots = 1u << kBits;
    struct Slot {
        QRgb colour = 0;
        // A negative number marks a free slot; the colour cannot, since 0 is also a possible
        // value.
        int number = -1;
    };
    Slot slots_[kSlots];
    QList<QRgb> colours_;
};

QImage asRgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// An image that is already indexed comes back as it is, with its own colour table. Otherwise each
// pixel gets the number of its colour: a row of white, black, white gives 0, 1, 0 and the table
// white, black. The 257th colour abandons the partly filled result and converts the whole picture
// again through Qt.
QImage reduceTo8Bit(const QImage& source) {
    if (source.format() == QImage::Format_Indexed8) return source;
    const QImage rgb = asRgb32(source);
    const int width = rgb.width(), height = rgb.height();
    QImage out(rgb.size(), QImage::Format_Indexed8);
    FirstColours table;
    QRgb last = 0;
    uchar lastNumber = 0;
    bool haveLast = false;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* to = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The top byte of an RGB32 pixel carries no colour, so it is set to FF; otherwise
            // equal colours could take two numbers.
            const QRgb c = in[x] | 0xFF000000u;
            // Within a run of one colour the last number is reused without a lookup. The run
            // carries on from one row to the next.
            if (!haveLast || c != last) {
                const int number = table.numberOf(c);
                if (number < 0)
                    return rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
                last = c;
                lastNumber = static_cast<uchar>(number);
                haveLast = true;
            }
            to[x] = lastNumber;
        }
    }
    out.setColorTable(table.colours());
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    return out;
}

// The file being written and where each object began.
struct TPrintPDF::Output {
    explicit Output(const std::string& path) : file(path) {}
    pages::AtomicFileWriter file;
    // Counted here from the bytes passed to put, so everything written to the file has to go
    // through put, or the cross-reference offsets would be wrong.
    long long offset = 0;
    std::vector<long long> starts;  // object n began at starts[n - 1]
    int pages = 0, pictures = 0, picturesWritten = 0;

    void put(std::string_view bytes) {
        file.write(bytes);
        offset += static_cast<long long>(bytes.size());
    }
    // Starts the next object; its number.
    int begin() {
        // Records the current offset, so all earlier text must already have been put, and the
        // object's own text must be the next thing put.
        starts.push_back(offset);
        return static_cast<int>(starts.size());
    }
    // The objects' numbers, from the counts of pages and pictures.
    int outlines() const { return 2 * pages + 2; }
    // These numbers are used in references before the objects exist, so they must agree with the
    // order of the begin calls. With one page and one picture: outlines 4, fonts 5 to 18, tree 19,
    // resources 20, image 21, page 22, catalog 23.
    int tree() const { return outlines() + 15; }
    int resources() const { return tree() + 1; }
    int firstPage() const { return resources() + pictures + 1; }
};

// These are defaulted here rather than in the header because unique_ptr needs the complete Output
// type to destroy it.
TPrintPDF::TPrintPDF() = default;
TPrintPDF::~TPrintPDF() = default;
TPrintPDF::TPrintPDF(TPrintPDF&&) noexcept = default;
TPrintPDF& TPrintPDF::operator=(TPrintPDF&&) noexcept = default;

// Selects the mode that keeps pictures in memory and drops whatever an earlier document left
// behind. The list of operators starts with one empty entry, the first page, so drawing can begin
// without NewPage. The creation time is fixed now, not when the file is written.
void TPrintPDF::BeginDoc() {
    out_.reset();
    pageNumber_ = 1;
    streamedPages_ = 0;
    operators_.assign(1, {});
    pictures_.clear();
    created_ = CreationDate.isValid() ? CreationDate : QDateTime::currentDateTime();
}

// The head is written here, so FileName, the information entries, Compress, the page size and the
// screen resolution must be set before the call. The page size must then stay unchanged until
// EndDoc, which writes it into the media boxes. The operators are needed only while the head is
// written and are cleared afterwards.
void TPrintPDF::BeginDoc(int pages, int x, int y, QSize pictureSize) {
    BeginDoc();
    if (pages <= 0) return;
    operators_.clear();
    for (int p = 1; p <= pages; ++p)
        operators_.push_back(placement(x, y, pictureSize.width(), pictureSize.height(), p));
    streamedPages_ = pages;
    streamedSize_ = pictureSize;
    writeHead(operators_, pages);
    operators_.clear();
}

void TPrintPDF::NewPage() {
    ++pageNumber_;
    operators_.emplace_back();
}

void TPrintPDF::DrawBitmap(int x, int y, const QImage& bitmap) {
    DrawEncoded(x, y, Encode(bitmap, false, Compress));
}
void TPrintPDF::DrawJPEG(int x, int y, const QImage& bitmap) {
    DrawEncoded(x, y, Encode(bitmap, true, Compress));
}

// Uses nothing but its arguments, so it needs no document to be open. The compress flag has no
// effect on a JPEG, whose data is already compressed. The colour lines carry their own line ends,
// while filter has none and stays empty for uncompressed data; writePicture relies on both.
TPrintPDF::EncodedPicture TPrintPDF::Encode(const QImage& bitmap, bool jpeg, bool compress) {
    EncodedPicture out;
    out.width = bitmap.width();
    out.height = bitmap.height();
    if (jpeg) {
        out.data = encodeJpeg(bitmap);
        out.colourLines = "/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n";
        out.filter = "/Filter [/DCTDecode]";
        return out;
    }
    QImage indexed = reduceTo8Bit(bitmap);
    std::string palette;
    QList<QRgb> table = indexed.colorTable();
    // The colour space declares 255 as its highest index, so the palette is filled up to 256
    // entries with black. Each entry is six hex digits and a space, such as "FF0000 " for red,
    // which with the closing null exactly fills the 8-byte group.
    for (int i = 0; i < 256; ++i) {
        QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        char group[8];
        std::snprintf(group, sizeof group, "%02X%02X%02X ", qRed(c), qGreen(c), qBlue(c));
        palette += group;
    }
    out.data.reserve(static_cast<std::size_t>(indexed.width()) *
                     static_cast<std::size_t>(indexed.height()));
    // Qt pads each scan line to a multiple of four bytes, but the PDF image has no padding at 8
    // bits per pixel. For a width of 5, a line takes 8 bytes in memory and 5 are copied.
    for (int row = 0; row < indexed.height(); ++row)
        out.data.append(reinterpret_cast<const char*>(indexed.constScanLine(row)),
                        static_cast<std::size_t>(indexed.width()));
    if (compress) {
        out.data = deflate(out.data);
        out.filter = "/Filter [/FlateDecode]";
    }
    out.colourLines =
        "/ColorSpace [/Indexed /DeviceRGB 255 <" + palette + ">]\r\n/BitsPerComponent 8\r\n";
    return out;
}

// Scales pixels to points so that, on a page taller than wide, a picture of 10 × ScreenDpiX by
// 11.9 × ScreenDpiY pixels covers the page; other pages, square ones included, use 13 by 8. PDF
// measures from the bottom of the page, hence the subtraction. With the defaults, a picture of 500
// by 500 pixels at x 10, y 20 becomes 318 by 346 points, both truncated, and its bottom edge lies
// at 792 - 20 - 346 = 426.
std::string TPrintPDF::placement(int x, int y, int width, int height, int picture) const {
    double sx, sy;
    if (PageWidth < PageHeight) {
        sx = PageWidth / (ScreenDpiX * 10.0);
        sy = PageHeight / (ScreenDpiY * 11.9);
    } else {
        sx = PageWidth / (ScreenDpiX * 13.0);
        sy = PageHeight / (ScreenDpiY * 8.0);
    }
    const int w = static_cast<int>(width * sx);
    const int h = static_cast<int>(height * sy);
    std::string ops;
    // The q and Q pair restores the coordinate system, so the matrix of one picture does not
    // affect the next one on the same page.
    line(ops, "q");
    line(ops, std::to_string(w) + " 0 0 " + std::to_string(h) + " " + std::to_string(x) + " " +
                  std::to_string(PageHeight - y - h) + " cm");
    line(ops, "/Im" + std::to_string(picture) + " Do");
    line(ops, "Q");
    return ops;
}

// The operators go to the page opened last, and a page may receive several pictures. Pictures are
// numbered through the whole document in the order drawn, which is the order EndDoc writes them
// in. A file begun with its page count is refused, since its content streams are already written.
void TPrintPDF::DrawEncoded(int x, int y, EncodedPicture picture) {
    if (streamedPages_ > 0)
        throw core::Error(core::ErrorCategory::Internal,
                          "TPrintPDF: a file begun with its page count takes WritePicture");
    operators_.back() +=
        placement(x, y, picture.width, picture.height, static_cast<int>(pictures_.size()) + 1);
    pictures_.push_back(std::move(picture));
}

void TPrintPDF::WritePicture(const EncodedPicture& picture) {
    // The size has to match because the placement in the page's content stream was computed from
    // streamedSize_ and is already in the file.
    if (!out_ || streamedPages_ == 0 || out_->picturesWritten == streamedPages_ ||
        QSize(picture.width, picture.height) != streamedSize_)
        throw core::Error(core::ErrorCategory::Internal,
                          "TPrintPDF: a picture the file was not begun for");
    writePicture(picture);
    // Moves on to the page that waits for its picture and stays on the last one: with three pages
    // it gives 2, 3, 3.
    pageNumber_ = std::min(out_->picturesWritten + 1, streamedPages_);
}

// Creates the file and writes every object that comes before the images. The two counts must be
// stored first, because the page tree and the resources refer to objects that are written later.
void TPrintPDF::writeHead(const std::vector<std::string>& pageOperators, int pictures) {
    out_ = std::make_unique<Output>(FileName);
    Output& o = *out_;
    o.pages = static_cast<int>(pageOperators.size());
    o.pictures = pictures;
    o.put("%PDF-1.4\r\n");

    std::string text;
    // This has to be the first object begun: the trailer names the information as object 1, and
    // the pages expect their content from object 2 on.
    line(text, obj(o.begin()));
    line(text, "<<");
    line(text, "/Producer " + pdfString(Producer));
    line(text, "/Author " + pdfString(Author));
    line(text, "/CreationDate (D:" + created_.toString("yyyyMMddHHmmss").toStdString() + ")");
    line(text, "/Creator " + pdfString(Creator));
    line(text, "/Keywords " + pdfString(Keywords));
    line(text, "/Subject " + pdfString(Subject));
    line(text, "/Title " + pdfString(TITLE));
    line(text, "/ModDate ()");
    line(text, ">>");
    line(text, "endobj");
    o.put(text);

    // Each page takes two objects, so page 3 has its content in object 6 and the length in object
    // 7. The stream refers to its length by number before that object is written.
    for (const std::string& operators : pageOperators) {
        const std::string data = Compress ? deflate(operators) : operators;
        const int content = o.begin();
        text.clear();
        line(text, obj(content));
        line(text, "<< /Length " + ref(content + 1));
        if (Compress) line(text, "/Filter [/FlateDecode]");
        line(text, " >>");
        line(text, "stream");
        text += data;
        line(text, "endstream");
        line(text, "endobj");
        o.put(text);
        text.clear();
        line(text, obj(o.begin()));
        line(text, std::to_string(data.size()));
        line(text, "endobj");
        o.put(text);
    }

    text.clear();
    line(text, obj(o.begin()));
    line(text, "<< /Type /Outlines");
    line(text, "/Count 0");
    line(text, ">>");
    line(text, "endobj");
    o.put(text);

    for (int i = 1; i <= 14; ++i) {
        text.clear();
        line(text, obj(o.begin()));
        line(text, "<< /Type /Font");
        line(text, "/Subtype /Type1");
        line(text, "/Name /F" + std::to_string(i));
        line(text, std::string("/BaseFont /") + kBaseFonts[i - 1]);
        line(text, "/Encoding /WinAnsiEncoding");
        line(text, ">>");
        line(text, "endobj");
        o.put(text);
    }

    text.clear();
    line(text, obj(o.begin()));
    line(text, "<< /Type /Pages");
    line(text, "/Kids [");
    // Points ahead to pages that writeTail writes after the images. With two pages of one picture
    // each, the resources are object 22, the images 23 and 24, and the pages 25 and 26.
    for (int p = 0; p < o.pages; ++p) line(text, ref(o.firstPage() + p));
    line(text, "]");
    line(text, "/Count " + std::to_string(o.pages));
    line(text, ">>");
    line(text, "endobj");
    o.put(text);

    text.clear();
    line(text, obj(o.begin()));
    line(text, "<< /ProcSet [ /PDF /Text /ImageC]");
    line(text, "/XObject << ");
    // All pages share this one dictionary, so it lists every picture of the document. Picture k is
    // expected k objects after the resources, which holds only if the images are the next objects
    // written.
    for (int k = 1; k <= pictures; ++k)
        line(text, "/Im" + std::to_string(k) + " " + ref(o.resources() + k));
    line(text, ">>");
    line(text, "/Font << ");
    for (int i = 1; i <= 14; ++i)
        line(text, "/F" + std::to_string(i) + " " + ref(o.outlines() + i) + " ");
    line(text, ">>");
    line(text, ">>");
    line(text, "endobj");
    o.put(text);
}

// Must run after writeHead and before writeTail, once for each picture counted there and in the
// same order, because the image's name and object number follow from how many came before.
void TPrintPDF::writePicture(const EncodedPicture& picture) {
    Output& o = *out_;
    const int k = ++o.picturesWritten;
    std::string head;
    line(head, obj(o.begin()));
    line(head, "<< /Type /XObject");
    line(head, "/Subtype /Image");
    line(head, "/Width " + std::to_string(picture.width));
    line(head, "/Height " + std::to_string(picture.height));
    head += picture.colourLines;
    line(head, "/Length " + std::to_string(picture.data.size()));
    line(head, "/Name /Im" + std::to_string(k));
    if (!picture.filter.empty()) line(head, picture.filter);
    line(head, ">>");
    line(head, "stream");
    o.put(head);
    o.put(picture.data);
    // The line end before endstream is not part of the data and is not counted in /Length.
    o.put("\r\nendstream\r\nendobj\r\n");
}

// Needs all the images written: the page tree already names the pages by number, and a missing
// image would shift them.
void TPrintPDF::writeTail() {
    Output& o = *out_;
    std::string text;
    for (int p = 1; p <= o.pages; ++p) {
        text.clear();
        line(text, obj(o.begin()));
        line(text, "<< /Type /Page");
        line(text, "/Parent " + ref(o.tree()));
        line(text, "/MediaBox [ 0 0 " + std::to_string(PageWidth) + " " +
                       std::to_string(PageHeight) + "]");
        line(text, "/Contents " + ref(2 * p));
        line(text, "/Resources " + ref(o.resources()));
        line(text, ">>");
        line(text, "endobj");
        o.put(text);
    }

    const int catalog = o.begin();
    text.clear();
    line(text, obj(catalog));
    line(text, "<< /Type /Catalog");
    line(text, "/Pages " + ref(o.tree()));
    line(text, "/Outlines " + ref(o.outlines()));
    line(text, ">>");
    line(text, "endobj");
    o.put(text);

    // Taken before the table is put, since startxref must give the offset of the word xref itself.
    const long long xref = o.offset;
    const int size = catalog + 1;
    text.clear();
    line(text, "xref");
    line(text, "0 " + std::to_string(size));
    line(text, "0000000000 65535 f");
    // Each entry must be exactly 20 bytes, as readers find entries by multiplying: 10 digits, a
    // space, 5 digits, a space, the letter and CR LF. Entry 0 is the free one above, so object n
    // stands at starts[n - 1] and the size is one more than the catalog's number.
    for (int i = 0; i < catalog; ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n",
                      o.starts[static_cast<std::size_t>(i)]);
        line(text, entry);
    }
    line(text, "trailer");
    line(text, "<< /Size " + std::to_string(size));
    line(text, "/Root " + ref(catalog));
    line(text, "/Info 1 0 R");
    line(text, ">>");
    line(text, "startxref");
    line(text, std::to_string(xref));
    line(text, "%%EOF");
    o.put(text);
}

// In the memory mode the file is first created here, so the information entries and page size can
// still change until this call. The commit comes last, so an error thrown earlier leaves it
// undone. After a file begun with a page count, a new BeginDoc is needed before anything more can
// be drawn or ended.
void TPrintPDF::EndDoc() {
    if (streamedPages_ > 0) {
        if (!out_ || out_->picturesWritten != streamedPages_)
            throw core::Error(core::ErrorCategory::Internal,
                              "TPrintPDF: the file lacks pictures of its pages");
    } else {
        writeHead(operators_, static_cast<int>(pictures_.size()));
        for (const EncodedPicture& picture : pictures_) writePicture(picture);
        pictures_.clear();
    }
    writeTail();
    out_->file.commit();
    out_.reset();
}

std::string TPrintPDF::bytes() const {
    std::ifstream in(FileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pageglance
