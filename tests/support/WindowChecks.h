#pragma once

// What the window tests and the soak look up in the window and compare with
// WindowModel: the reference items, the views, the store and the error boxes.

#include "ErrorBoxWatcher.h"
#include "FaxUnit.h"
#include "RadioGroup.h"
#include "ShareView.h"
#include "WindowModel.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QRadioButton>
#include <QStringList>

#include <array>

// A button face unlike the window colour for the whole application, so
// that a check of what the window shows tells its background from anything
// else.
inline void UseTellingPalette()
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, QColor(0xd4, 0xd0, 0xc8));
    palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    QApplication::setPalette(palette);
}

// How long a test waits for a window to be shown or activated, or for what
// it shows to change: far longer than it ever takes, so that only what never
// comes fails, also on a loaded machine (Qt's own default is 5 seconds).
inline constexpr int WindowWaitMs = 60000;

// Item `share` of "Referenz-Fax", found by its text.
inline QRadioButton* ReferenzItem(const TFaxForm& form, int share)
{
    for (auto* radio : form.ReferenzRadioGroup->findChildren<QRadioButton*>())
        if (radio->text() == QString::number(share))
            return radio;
    return nullptr;
}

// The view of share `share`.
inline TShareView* ShareView(const TFaxForm& form, int share)
{
    const std::array<TShareView*, FaxCount> views{form.Fax1ShowImage, form.Fax2ShowImage, form.Fax3ShowImage,
                                                  form.Fax4ShowImage, form.Fax5ShowImage, form.Fax6ShowImage};
    return views[std::size_t(share - 1)];
}

// Empty when `shown`, a view's area in device pixels, shows `expected`: the
// picture filling the area, each device pixel the picture pixel under it
// (device pixel x of w shows picture column x * 152 / w, rounded down, so a
// picture pixel takes whole device pixels and an unscaled view shows the
// picture as it is), `background` everywhere when there is no picture; else
// the first pixel that differs.
inline QString PictureMismatch(const QImage& shown, QRgb background, const ViewPicture& expected, int share)
{
    const QImage rgb = shown.format() == QImage::Format_RGB32 ? shown : shown.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            QRgb want = background;
            if (expected.Exists) {
                const int px = x * ViewPicture::Width / rgb.width();
                const int py = y * ViewPicture::Height / rgb.height();
                want = expected.BlackAt(px, py) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            }
            if (line[x] != want)
                return QStringLiteral("view %1, pixel (%2, %3): %4, expected %5")
                    .arg(share)
                    .arg(x)
                    .arg(y)
                    .arg(QColor(line[x]).name(), QColor(want).name());
        }
    }
    return {};
}

// The store against the model: the reference, the sizes, and every share's
// subpixels, block bits and difference slot. Empty when all agree, else the
// first difference.
inline QString StoreMismatch(const FaxStore& store, const WindowModel& w)
{
    if (store.RefFax != w.Ref)
        return QStringLiteral("RefFax is %1, expected %2").arg(store.RefFax).arg(w.Ref);
    if (store.FaxWidth != w.Width || store.FaxHeight != w.Height || store.BlockCols != w.BlockCols ||
        store.BlockRows != w.BlockRows)
        return QStringLiteral("sizes %1 x %2, blocks %3 x %4; expected %5 x %6, blocks %7 x %8")
            .arg(store.FaxWidth)
            .arg(store.FaxHeight)
            .arg(store.BlockCols)
            .arg(store.BlockRows)
            .arg(w.Width)
            .arg(w.Height)
            .arg(w.BlockCols)
            .arg(w.BlockRows);
    for (int share = 1; share <= FaxCount; ++share) {
        if (!(store.FaxPixels[share] == w.Pixels[share]))
            return QStringLiteral("share %1's subpixels differ").arg(share);
        if (!(store.FaxBlocks[share] == w.Blocks[share]))
            return QStringLiteral("share %1's block bits differ").arg(share);
        if (!(store.DiffBlocks[share] == w.Diff[share]))
            return QStringLiteral("difference slot %1 differs").arg(share);
    }
    return {};
}

// Exactly the boxes `expected`, in order, each the standard error box of the
// program titled `title`: a critical icon and one OK button. Empty when so.
inline QString ErrorBoxMismatch(const QList<SeenBox>& seen, const QStringList& expected, const QString& title)
{
    QStringList texts;
    for (const SeenBox& box : seen) {
        texts.append(box.Text);
        if (box.Title != title || box.Icon != QMessageBox::Critical ||
            box.Buttons != QMessageBox::StandardButtons(QMessageBox::Ok) || box.ButtonCount != 1)
            return QStringLiteral("the box \"%1\" is not the standard error box (title \"%2\")")
                .arg(box.Text, box.Title);
    }
    if (texts != expected)
        return QStringLiteral("error boxes [%1], expected [%2]")
            .arg(texts.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
    return {};
}
