#pragma once

#include "FaxStore.h"
#include "ShareSet.h"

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
// commands. All image state lives in the open share set, which the window
// owns beside its controls; the other windows read it through Shares() and
// follow another folder on ShareFolderOpened.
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
    // The open share set, for reading only: the store, the folder (the
    // designed ../faxe until the user names another), what was read.
    const ShareSet& Shares() const { return shares_; }
    const FaxStore& Store() const { return shares_.Store(); }
    const std::string& ShareFolder() const { return shares_.Folder(); }
    // Whether share `share` (1 to 6) was read completely, by the last
    // loading or from a picture since.
    bool ShareLoaded(int share) const { return shares_.ShareLoaded(share); }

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

    // Takes the folder `path` stands for (a folder, or a share file's folder)
    // for the next loading, to be named in the views' tool tips; reads nothing.
    void SetShareFolder(const QString& path);
    // Starts without a folder, as the start that asks for one: the views say
    // how to open one, and the commands that need one refuse.
    void SetNoShareFolder();
    // Reads the shares of the folder `path` stands for beside the open set;
    // only once all six are read does it take the open set's place, drawn in
    // the views as the start draws them. A failure leaves the open set as it
    // was and names the file in the error box.
    void OpenShareFolder(const QString& path);
    // Ctrl+O: asks for a folder, starting in the open one, and opens it.
    void ChooseShareFolder();
    // The views' accessible descriptions and, once the user named a folder,
    // their tool tips: the file each shows, or that it was not read.
    void DescribeViews();

signals:
    // OpenShareFolder has read another folder and made it the open set;
    // whatever shows the old folder's files follows.
    void ShareFolderOpened();

private:
    ShareSet shares_;
    // Whether the folder came from the user (tool tips name it), not the
    // designed ../faxe.
    bool folderNamed_ = false;

    void keyPressEvent(QKeyEvent* event) override;
    // A dropped folder or share file opens its folder; a dropped picture
    // (TIFF, PNG, JPEG) is read as shares, onto the view it lands on.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
