#pragma once

#include "FaxStore.h"
#include "ShareLoading.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QPushButton;
struct ScanReading;
class TRadioGroup;
class TShareView;

// The tool's one window: six share views, the reference choice and four
// commands. All image state lives in Store, which the window owns beside its
// controls.
class TFaxForm : public QWidget {
    Q_OBJECT

public:
    explicit TFaxForm(QWidget* parent = nullptr);

    QPushButton* XorButton;
    QPushButton* AndButton;
    TShareView* Fax1ShowImage;
    TShareView* Fax2ShowImage;
    TShareView* Fax3ShowImage;
    TShareView* Fax4ShowImage;
    TShareView* Fax5ShowImage;
    TShareView* Fax6ShowImage;
    TRadioGroup* ReferenzRadioGroup;
    QPushButton* FolieButton;
    QPushButton* ResetButton;

    // Every image the window works on, from its creation to its end.
    FaxStore Store;

    // Reads the six shares in order, redrawing all views after each one.
    void DatenLaden();
    // "Differenzen": each other share's differences to the reference, drawn as
    // they are computed, then the reference itself.
    void XorButtonClick();
    // "Und Vkn (alle)": the AND of the difference maps into the reference's
    // slot, drawn in the reference's view.
    void AndButtonClick();
    // All six views as full views of their shares.
    void CryptFaxeShow();
    // View n draws Cols x Rows cells of share n, Scale x Scale pixels each: its
    // subpixels when PixelMode is true, else its difference map.
    void Fax1Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale);
    void Fax2Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale);
    void Fax3Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale);
    void Fax4Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale);
    void Fax5Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale);
    void Fax6Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale);
    // The user picked another reference item: RefFax follows, nothing else.
    void ReferenzRadioGroupClick();
    // Runs once the window is built and before it is shown.
    void FormCreate();
    // "Reset": the six shares again, as read.
    void ResetButtonClick();
    // "Folie erstellen": builds the foil and writes it for the reference.
    void FolieButtonClick();

    // The selected item of "Referenz-Fax", counted from 0; -1 for none.
    int ReferenzItemIndex() const;
    // The view of share `share` (1 to 6).
    TShareView* ShareViewOf(int share) const;
    // Whether share `share` (1 to 6) was read completely, by the last loading
    // or from a picture since.
    bool ShareLoaded(int share) const { return share >= 1 && share <= FaxCount && loaded_[std::size_t(share - 1)]; }

    // "Fax aus Bild einlesen": share `share` becomes what was read from a
    // picture of its page, in memory, as if read from its file: its
    // subpixels, its block map and the designed size; its view shows it.
    // Nothing is written.
    void FaxAusBildSetzen(int share, const ScanReading& reading);
    // Reads the picture at `path`: one page into share `share`, or with
    // `share` 0 its pages into shares 1, 2, ... Raises on a picture without
    // a share, naming the file and page; then no share has changed.
    void FaxeAusBildEinlesen(const QString& path, int share);
    // The module that decodes pictures: faxkey's, beside the program.
    std::string ImageModule;

    // The folder the shares are read from and the foils written to: the
    // designed ../faxe until the user names another.
    std::string Faxordner = DefaultShareFolder;
    // Takes the folder `path` stands for (a folder, or a share file's folder)
    // and names it in the views' tool tips; reads nothing.
    void FaxordnerSetzen(const QString& path);
    // Reads the shares of the folder `path` stands for as the program's
    // start does: the store as it starts, views without pictures, the
    // reference from "Referenz-Fax", then the six shares in order.
    void FaxordnerOeffnen(const QString& path);
    // Ctrl+O: asks for a folder, starting in the open one, and opens it.
    void OeffnenShortcutPress();

signals:
    // FaxordnerOeffnen has taken another folder, before reading it; whatever
    // shows the old folder's files follows, best once the reading is done.
    void ShareFolderOpened();

private:
    // The shares read completely, by the last loading or from a picture.
    std::array<bool, FaxCount> loaded_{};

    void keyPressEvent(QKeyEvent* event) override;
    // A dropped folder or share file opens its folder; a dropped picture
    // (TIFF, PNG, JPEG) is read as shares, onto the view it lands on.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
