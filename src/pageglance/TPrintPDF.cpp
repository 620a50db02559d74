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
// Every line ends with CR LF. Objects are numbered in the order they are finished; the
// cross-reference entries are the offsets recorded as each one was appended.
#include "pageglance/TPrintPDF.h"

#include "pageglance/JpegEncoder.h"
#include "pages/ExportFilter.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

namespace pageglance {

namespace {

const char* const kBaseFonts[14] = {
    "Helvetica",   "Helvetica-Bold",  "Helvetica-Oblique",  "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",    "Courier-Oblique",    "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",      "Times-Italic",       "Times-BoldItalic",
    "Symbol",      "ZapfDingbats"};

std::string deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

// What ends a picture's object after its data.
constexpr std::string_view kPictureEnd = "\r\nendstream\r\nendobj\r\n";

std::string ref(int n) { return std::to_string(n) + " 0 R"; }
std::string obj(int n) { return std::to_string(n) + " 0 obj"; }

}  // namespace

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
        std::uint32_t slot = (colour * 0x9E3779B1u) >> (32 - kBits);
        for (;; slot = (slot + 1) & (kSlots - 1)) {
            Slot& s = slots_[slot];
            if (s.number >= 0 && s.colour == colour) return s.number;
            if (s.number < 0) {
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
            const QRgb c = in[x] | 0xFF000000u;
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

void TPrintPDF::line(std::string& to, const std::string& text) {
    to += text;
    to += "\r\n";
}

void TPrintPDF::finishObject(const std::string& text) {
    file_ += text;
    offset_ += static_cast<long long>(text.size());
    offsets_.push_back(offset_);
}

void TPrintPDF::BeginDoc() {
    pageNumber_ = 1;
    objectCounter_ = 0;
    pagesWritten_ = 0;
    offset_ = 0;
    offsets_.clear();
    contents_.clear();
    images_.clear();
    head_.clear();
    file_.clear();
    object_.clear();
    operators_.clear();

    line(file_, "%PDF-1.4");
    offset_ = 10;
    offsets_.push_back(offset_);

    QDateTime when = CreationDate.isValid() ? CreationDate : QDateTime::currentDateTime();
    std::string info;
    line(info, obj(nextObject()));
    line(info, "<<");
    line(info, "/Producer " + pdfString(Producer));
    line(info, "/Author " + pdfString(Author));
    line(info, "/CreationDate (D:" + when.toString("yyyyMMddHHmmss").toStdString() + ")");
    line(info, "/Creator " + pdfString(Creator));
    line(info, "/Keywords " + pdfString(Keywords));
    line(info, "/Subject " + pdfString(Subject));
    line(info, "/Title " + pdfString(TITLE));
    line(info, "/ModDate ()");
    line(info, ">>");
    line(info, "endobj");
    finishObject(info);
    openContent();
}

void TPrintPDF::openContent() {
    contentObject_ = nextObject();
    object_.clear();
    line(object_, obj(contentObject_));
    line(object_, "<< /Length " + ref(contentObject_ + 1));
    if (Compress) line(object_, "/Filter [/FlateDecode]");
    line(object_, " >>");
    headSize_ = object_.size();
    line(object_, "stream");
}

void TPrintPDF::closeContent() {
    object_ += Compress ? deflate(operators_) : operators_;
    operators_.clear();
    line(object_, "endstream");
    line(object_, "endobj");
    finishObject(object_);
    // The stream's bytes: everything after the head but the "stream", "endstream" and "endobj"
    // lines (8 + 11 + 8 bytes).
    long long length = static_cast<long long>(object_.size() - headSize_) - 27;
    contents_.push_back(contentObject_);
    std::string lengthObject;
    line(lengthObject, obj(nextObject()));
    line(lengthObject, std::to_string(length));
    line(lengthObject, "endobj");
    finishObject(lengthObject);
    ++pagesWritten_;
}

void TPrintPDF::NewPage() {
    ++pageNumber_;
    closeContent();
    openContent();
}

void TPrintPDF::DrawBitmap(int x, int y, const QImage& bitmap) {
    DrawEncoded(x, y, Encode(bitmap, false, Compress));
}
void TPrintPDF::DrawJPEG(int x, int y, const QImage& bitmap) {
    DrawEncoded(x, y, Encode(bitmap, true, Compress));
}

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
    for (int i = 0; i < 256; ++i) {
        QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        char group[8];
        std::snprintf(group, sizeof group, "%02X%02X%02X ", qRed(c), qGreen(c), qBlue(c));
        palette += group;
    }
    out.data.reserve(static_cast<std::size_t>(indexed.width()) *
                     static_cast<std::size_t>(indexed.height()));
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

void TPrintPDF::DrawEncoded(int x, int y, EncodedPicture picture) {
    double sx, sy;
    if (PageWidth < PageHeight) {
        sx = PageWidth / (ScreenDpiX * 10.0);
        sy = PageHeight / (ScreenDpiY * 11.9);
    } else {
        sx = PageWidth / (ScreenDpiX * 13.0);
        sy = PageHeight / (ScreenDpiY * 8.0);
    }
    int w = static_cast<int>(picture.width * sx);
    int h = static_cast<int>(picture.height * sy);
    int k = static_cast<int>(images_.size()) + 1;
    line(operators_, "q");
    line(operators_, std::to_string(w) + " 0 0 " + std::to_string(h) + " " + std::to_string(x) +
                         " " + std::to_string(PageHeight - y - h) + " cm");
    line(operators_, "/Im" + std::to_string(k) + " Do");
    line(operators_, "Q");

    PictureObject image;
    line(image.head, "<< /Type /XObject");
    line(image.head, "/Subtype /Image");
    line(image.head, "/Width " + std::to_string(picture.width));
    line(image.head, "/Height " + std::to_string(picture.height));
    image.head += picture.colourLines;
    line(image.head, "/Length " + std::to_string(picture.data.size()));
    line(image.head, "/Name /Im" + std::to_string(k));
    if (!picture.filter.empty()) line(image.head, picture.filter);
    line(image.head, ">>");
    line(image.head, "stream");
    image.data = std::move(picture.data);
    images_.push_back(std::move(image));
}

std::vector<std::string_view> TPrintPDF::pieces() const {
    std::vector<std::string_view> all{head_};
    for (const PictureObject& image : images_) {
        all.push_back(image.head);
        all.push_back(image.data);
        all.push_back(kPictureEnd);
    }
    all.push_back(file_);
    return all;
}

std::string TPrintPDF::bytes() const {
    std::string all;
    for (std::string_view piece : pieces()) all += piece;
    return all;
}

void TPrintPDF::EndDoc() {
    closeContent();
    const int n = pagesWritten_;
    const int m = static_cast<int>(images_.size());

    std::string text;
    const int outlines = nextObject();
    line(text, obj(outlines));
    line(text, "<< /Type /Outlines");
    line(text, "/Count 0");
    line(text, ">>");
    line(text, "endobj");
    finishObject(text);

    std::vector<int> fonts;
    for (int i = 1; i <= 14; ++i) {
        text.clear();
        int f = nextObject();
        line(text, obj(f));
        line(text, "<< /Type /Font");
        line(text, "/Subtype /Type1");
        line(text, "/Name /F" + std::to_string(i));
        line(text, std::string("/BaseFont /") + kBaseFonts[i - 1]);
        line(text, "/Encoding /WinAnsiEncoding");
        line(text, ">>");
        line(text, "endobj");
        finishObject(text);
        fonts.push_back(f);
    }

    const int tree = nextObject();
    const int resources = tree + 1;
    text.clear();
    line(text, obj(tree));
    line(text, "<< /Type /Pages");
    line(text, "/Kids [");
    for (int p = 1; p <= n; ++p) line(text, ref(resources + m + p));
    line(text, "]");
    line(text, "/Count " + std::to_string(n));
    line(text, ">>");
    line(text, "endobj");
    finishObject(text);

    nextObject();
    text.clear();
    line(text, obj(resources));
    line(text, "<< /ProcSet [ /PDF /Text /ImageC]");
    line(text, "/XObject << ");
    for (int k = 1; k <= m; ++k) line(text, "/Im" + std::to_string(k) + " " + ref(resources + k));
    line(text, ">>");
    line(text, "/Font << ");
    for (int i = 1; i <= 14; ++i) line(text, "/F" + std::to_string(i) + " " + ref(fonts[i - 1]) + " ");
    line(text, ">>");
    line(text, ">>");
    line(text, "endobj");
    finishObject(text);

    // The pictures are most of the file: they are written from where they wait, never copied
    // into one buffer. What follows them collects in a buffer of its own.
    head_ = std::move(file_);
    file_.clear();
    for (PictureObject& image : images_) {
        image.head.insert(0, obj(nextObject()) + "\r\n");
        offset_ +=
            static_cast<long long>(image.head.size() + image.data.size() + kPictureEnd.size());
        offsets_.push_back(offset_);
    }

    for (int p = 1; p <= n; ++p) {
        text.clear();
        line(text, obj(nextObject()));
        line(text, "<< /Type /Page");
        line(text, "/Parent " + ref(tree));
        line(text, "/MediaBox [ 0 0 " + std::to_string(PageWidth) + " " + std::to_string(PageHeight) + "]");
        line(text, "/Contents " + ref(contents_[static_cast<std::size_t>(p - 1)]));
        line(text, "/Resources " + ref(resources));
        line(text, ">>");
        line(text, "endobj");
        finishObject(text);
    }

    const int catalog = nextObject();
    text.clear();
    line(text, obj(catalog));
    line(text, "<< /Type /Catalog");
    line(text, "/Pages " + ref(tree));
    line(text, "/Outlines " + ref(outlines));
    line(text, ">>");
    line(text, "endobj");
    finishObject(text);

    const int size = catalog + 1;
    const long long xref = offsets_.back();
    text.clear();
    line(text, "xref");
    line(text, "0 " + std::to_string(size));
    line(text, "0000000000 65535 f");
    for (int i = 0; i < catalog; ++i) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n", offsets_[static_cast<std::size_t>(i)]);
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
    file_ += text;

    pages::writeFileAtomically(FileName, pieces());
}

}  // namespace pageglance
