/*
 * Draws a barcode value with Zint into memory and copies the pixels into a QImage; a failure at
 * any step yields a null image and no error text.
 */
#include "ReportBarcode.h"

#include <zint.h>

#include <memory>

namespace report {

QImage RenderBarcode(BarcodeKind kind, const QString &value)
{
    if (value.isEmpty())
        return QImage();
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    if (!symbol)
        return QImage();
    switch (kind) {
    case BarcodeKind::Qr:
        symbol->symbology = BARCODE_QRCODE;
        break;
    case BarcodeKind::Code128:
        symbol->symbology = BARCODE_CODE128;
        break;
    case BarcodeKind::Ean13:
        symbol->symbology = BARCODE_EANX;
        break;
    }
    symbol->input_mode = UNICODE_MODE;
    symbol->scale = 1;
    symbol->show_hrt = 0;
    // The quiet zone counts in modules: 4 on every side for QR, 10 left and right but none above
    // or below for the linear codes.
    symbol->whitespace_width = kind == BarcodeKind::Qr ? 4 : 10;
    symbol->whitespace_height = kind == BarcodeKind::Qr ? 4 : 0;
    const QByteArray utf8 = value.toUtf8();
    // Results below ZINT_ERROR are only warnings, and their bitmap is used.
    if (ZBarcode_Encode_and_Buffer(symbol.get(),
                                   reinterpret_cast<const unsigned char *>(utf8.constData()),
                                   int(utf8.size()), 0) >= ZINT_ERROR ||
        !symbol->bitmap)
        return QImage();
    const int w = symbol->bitmap_width, h = symbol->bitmap_height;
    QImage image(w, h, QImage::Format_RGB888);
    // Rows are copied singly because QImage pads scan lines to 4 bytes and Zint does not: 101
    // pixels take 303 bytes there, 304 here.
    for (int y = 0; y < h; ++y)
        memcpy(image.scanLine(y), symbol->bitmap + size_t(y) * w * 3, size_t(w) * 3);
    return image;
}

} // namespace report
