#include "FaxUnit.h"

#include "Accessibility.h"
#include "Differences.h"
#include "EInOutError.h"
#include "ErrorBox.h"
#include "Foil.h"
#include "PictureImport.h"
#include "PixelFileWriter.h"
#include "RadioGroup.h"
#include "SetLock.h"
#include "ShareFolder.h"
#include "ShareView.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>

#include <array>
#include <cassert>

namespace {

// Where the designed font is missing, sans-serif fonts of similar width keep
// the captions inside their buttons.
QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QPushButton* MakeButton(QWidget* parent, const char* caption, int left, int top, int width, int height)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(left, top, width, height);
    // No button is the window's default: Enter acts only on the focused one.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

TShareView* MakeView(QWidget* parent, int left, int top)
{
    auto* view = new TShareView(parent);
    view->move(left, top);
    return view;
}

// Connects a command's click to its handler, the way the event loop runs it;
// every command works on the shares, so none runs while no folder is open.
void Bind(QAbstractButton* button, TFaxForm* form, void (TFaxForm::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, form, [form, handler] {
        if (!form->Shares().HasFolder()) {
            ShowErrorBox(NoFolderOpenText());
            return;
        }
        RunHandler([form, handler] { (form->*handler)(); });
    });
}

QString NativePath(const std::string& file)
{
    const QString absolute = QFileInfo(QFile::decodeName(file.c_str())).absoluteFilePath();
    return QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

QString NotReadNote()
{
    return QStringLiteral("nicht gelesen");
}

template <int GridCols, int GridRows>
void DrawGrid(TShareView* view, const Grid<GridCols, GridRows>& grid, std::int32_t cols, std::int32_t rows,
              std::int32_t scale)
{
    view->DrawCells(grid.Cells.data(), GridRows, ClampToGrid(cols, GridCols), ClampToGrid(rows, GridRows), scale);
}

void ShowShare(TShareView* view, const FaxStore& store, int share, bool pixelMode, std::int32_t cols, std::int32_t rows,
               std::int32_t scale)
{
    if (pixelMode)
        DrawGrid(view, store.FaxPixels[share], cols, rows, scale);
    else
        DrawGrid(view, store.DiffBlocks[share], cols, rows, scale);
}

using FaxShowMethod = void (TFaxForm::*)(bool, std::int32_t, std::int32_t, std::int32_t);

// The drawing operation of view `share`.
FaxShowMethod FaxShowOf(int share)
{
    static constexpr std::array<FaxShowMethod, FaxCount> methods{
        &TFaxForm::Fax1Show, &TFaxForm::Fax2Show, &TFaxForm::Fax3Show,
        &TFaxForm::Fax4Show, &TFaxForm::Fax5Show, &TFaxForm::Fax6Show,
    };
    assert(share >= 1 && share <= FaxCount);
    return methods[std::size_t(share - 1)];
}

} // namespace

TFaxForm::TFaxForm(QWidget* parent)
    : QWidget(parent)
    , ImageModule(ImageModuleBesideProgram())
{
    setWindowTitle(QStringLiteral("Fax (qel 05)"));
    // The designed frame is 513 x 341 with its caption bar; its client area
    // is 505 x 314. The place is that of the frame.
    move(198, 118);
    resize(505, 314);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(WindowFont());

    // Created in the order of the window's description; every control keeps
    // its place and size, as no layout manages them.
    Fax1ShowImage = MakeView(this, 8, 56);
    Fax2ShowImage = MakeView(this, 176, 56);
    Fax3ShowImage = MakeView(this, 344, 56);
    Fax4ShowImage = MakeView(this, 8, 184);
    Fax5ShowImage = MakeView(this, 176, 184);
    Fax6ShowImage = MakeView(this, 344, 184);
    XorButton = MakeButton(this, "Differenzen", 264, 16, 67, 25);
    AndButton = MakeButton(this, "Und Vkn (alle)", 336, 16, 73, 25);

    ReferenzRadioGroup = new TRadioGroup(QStringLiteral("Referenz-Fax"), FaxCount, QRect(56, 8, 201, 33), this);
    // The described selection, made before the change is bound, so it fires nothing.
    ReferenzRadioGroup->SetItemIndex(0);

    FolieButton = MakeButton(this, "Folie erstellen", 416, 16, 75, 25);
    ResetButton = MakeButton(this, "Reset", 8, 16, 41, 25);

    // Only the checked radio item is a tab stop, so the group is one stop.
    QWidget::setTabOrder(XorButton, AndButton);
    QWidget* previous = AndButton;
    for (QAbstractButton* radio : ReferenzRadioGroup->Items()) {
        QWidget::setTabOrder(previous, radio);
        previous = radio;
    }
    QWidget::setTabOrder(previous, FolieButton);
    QWidget::setTabOrder(FolieButton, ResetButton);
    XorButton->setFocus();

    Bind(XorButton, this, &TFaxForm::XorButtonClick);
    Bind(AndButton, this, &TFaxForm::AndButtonClick);
    Bind(FolieButton, this, &TFaxForm::FolieButtonClick);
    Bind(ResetButton, this, &TFaxForm::ResetButtonClick);
    ReferenzRadioGroup->OnChange([this] { RunHandler([this] { ReferenzRadioGroupClick(); }); });

    // Other folders come by key and by drop, never by a control of their own.
    setAcceptDrops(true);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, this,
            [this] { ChooseShareFolder(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this, [this] { close(); });

    // For screen readers: the window a frame, each view named after its share.
    InstallAccessibility();
    for (int share = 1; share <= FaxCount; ++share)
        ShareViewOf(share)->setAccessibleName(QStringLiteral("Fax %1").arg(share));
    DescribeViews();
}

void TFaxForm::DatenLaden()
{
    shares_.Load([this] {
        CryptFaxeShow();
        DescribeViews();
    });
}

void TFaxForm::XorButtonClick()
{
    FaxStore& Store = shares_.Store();
    for (int share = 1; share <= FaxCount; ++share) {
        if (share == Store.RefFax)
            continue;
        BuildDifferences(Store, share);
        (this->*FaxShowOf(share))(false, Store.BlockCols, Store.BlockRows, 2);
    }
    (this->*FaxShowOf(Store.RefFax))(true, Store.FaxWidth, Store.FaxHeight, 1);
}

void TFaxForm::AndButtonClick()
{
    FaxStore& Store = shares_.Store();
    AndDifferences(Store);
    (this->*FaxShowOf(Store.RefFax))(false, Store.BlockCols, Store.BlockRows, 2);
}

void TFaxForm::CryptFaxeShow()
{
    const FaxStore& Store = shares_.Store();
    Fax1Show(true, Store.FaxWidth, Store.FaxHeight, 1);
    Fax2Show(true, Store.FaxWidth, Store.FaxHeight, 1);
    Fax3Show(true, Store.FaxWidth, Store.FaxHeight, 1);
    Fax4Show(true, Store.FaxWidth, Store.FaxHeight, 1);
    Fax5Show(true, Store.FaxWidth, Store.FaxHeight, 1);
    Fax6Show(true, Store.FaxWidth, Store.FaxHeight, 1);
}

void TFaxForm::Fax1Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale)
{
    ShowShare(Fax1ShowImage, shares_.Store(), 1, PixelMode, Cols, Rows, Scale);
}

void TFaxForm::Fax2Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale)
{
    ShowShare(Fax2ShowImage, shares_.Store(), 2, PixelMode, Cols, Rows, Scale);
}

void TFaxForm::Fax3Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale)
{
    ShowShare(Fax3ShowImage, shares_.Store(), 3, PixelMode, Cols, Rows, Scale);
}

void TFaxForm::Fax4Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale)
{
    ShowShare(Fax4ShowImage, shares_.Store(), 4, PixelMode, Cols, Rows, Scale);
}

void TFaxForm::Fax5Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale)
{
    ShowShare(Fax5ShowImage, shares_.Store(), 5, PixelMode, Cols, Rows, Scale);
}

void TFaxForm::Fax6Show(bool PixelMode, std::int32_t Cols, std::int32_t Rows, std::int32_t Scale)
{
    ShowShare(Fax6ShowImage, shares_.Store(), 6, PixelMode, Cols, Rows, Scale);
}

void TFaxForm::ReferenzRadioGroupClick()
{
    shares_.Store().RefFax = ReferenzItemIndex() + 1;
}

void TFaxForm::FormCreate()
{
    ReferenzRadioGroupClick();
    DatenLaden();
}

void TFaxForm::ResetButtonClick()
{
    CryptFaxeShow();
}

void TFaxForm::FolieButtonClick()
{
    FaxStore& Store = shares_.Store();
    BuildFolie(Store);
    WriteFolieFile(Store, shares_.FoilFile(Store.RefFax));
    FlushWrittenFolders();
}

int TFaxForm::ReferenzItemIndex() const
{
    return ReferenzRadioGroup->ItemIndex();
}

TShareView* TFaxForm::ShareViewOf(int share) const
{
    const std::array<TShareView*, FaxCount> views{Fax1ShowImage, Fax2ShowImage, Fax3ShowImage,
                                                  Fax4ShowImage, Fax5ShowImage, Fax6ShowImage};
    assert(share >= 1 && share <= FaxCount);
    return views[std::size_t(share - 1)];
}

void TFaxForm::keyPressEvent(QKeyEvent* event)
{
    // Enter on a focused push button clicks it, as Space does. Qt leaves that
    // to default buttons, which this window has none of, so the key comes here.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFaxForm::SetShareFolder(const QString& path)
{
    shares_.SetFolder(QFile::encodeName(ShareFolderOf(path)).toStdString());
    folderNamed_ = true;
    DescribeViews();
}

void TFaxForm::SetNoShareFolder()
{
    shares_ = ShareSet::WithoutFolder();
    ReferenzRadioGroupClick();
    folderNamed_ = false;
    for (int share = 1; share <= FaxCount; ++share)
        ShareViewOf(share)->SetHint(NoFolderHint());
    DescribeViews();
}

void TFaxForm::DescribeViews()
{
    for (int share = 1; share <= FaxCount; ++share) {
        TShareView* view = ShareViewOf(share);
        if (!shares_.HasFolder()) {
            view->setAccessibleDescription(NoFolderHint());
            continue;
        }
        const QString name = NativePath(shares_.ShareFile(share));
        const bool read = shares_.ShareLoaded(share);
        view->setAccessibleDescription(read ? name : name + QStringLiteral(", ") + NotReadNote());
        // The designed start names no folder anywhere. Else each view names
        // the file it shows, with the whole path: that is where the user sees
        // which folder is open. Qt takes a tool tip that looks like markup
        // for markup: the name is escaped inside markup of our own, so every
        // name shows as it is.
        if (folderNamed_)
            view->setToolTip(QStringLiteral("<p style='white-space:pre'>%1%2</p>")
                                 .arg(name.toHtmlEscaped(), read ? QString() : QStringLiteral("<br>") + NotReadNote()));
    }
}

void TFaxForm::OpenShareFolder(const QString& path)
{
    if (const std::optional<QString> refusal = NotAShareFile(path)) {
        ShowErrorBox(*refusal);
        return;
    }
    ShareSet read(QFile::encodeName(ShareFolderOf(path)).toStdString());
    try {
        read.Load();
    } catch (const EInOutError& error) {
        ShowFileErrorBox(error);
        return;
    }
    read.Store().RefFax = ReferenzItemIndex() + 1;
    shares_ = std::move(read);
    folderNamed_ = true;
    // Drawn anew, as the start draws them: nothing of the old set shows
    // where the new shares are smaller.
    for (int share = 1; share <= FaxCount; ++share) {
        ShareViewOf(share)->SetHint({});
        ShareViewOf(share)->ClearPicture();
    }
    CryptFaxeShow();
    DescribeViews();
    emit ShareFolderOpened();
}

void TFaxForm::ChooseShareFolder()
{
    const QFileInfo open(QFile::decodeName(shares_.Folder().c_str()));
    const QString start = open.isDir() ? QDir::cleanPath(open.absoluteFilePath()) : QDir::currentPath();
    const QString chosen = AskShareFolder(this, start);
    if (!chosen.isEmpty())
        RunHandler([this, &chosen] { OpenShareFolder(chosen); });
}

void TFaxForm::FaxAusBildSetzen(int share, const ScanReading& reading)
{
    shares_.PutShare(share, reading.Pixels, reading.Bits);
    const FaxStore& store = shares_.Store();
    (this->*FaxShowOf(share))(true, store.FaxWidth, store.FaxHeight, 1);
}

void TFaxForm::FaxeAusBildEinlesen(const QString& path, int share)
{
    // Every page read before any share changes.
    const std::vector<ScanReading> readings =
        ReadPicturePages(QFile::encodeName(path).toStdString(), share ? 1 : 0, ImageModule);
    const int first = share ? share : 1;
    for (std::size_t i = 0; i < readings.size(); ++i)
        FaxAusBildSetzen(first + int(i), readings[i]);
}

void TFaxForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Taken as a copy, whatever was proposed: a move would tell a file
    // manager that it may delete the files it dragged.
    if ((DroppedShareFolder(*event->mimeData()) || DroppedPicture(*event->mimeData())) &&
        (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TFaxForm::dropEvent(QDropEvent* event)
{
    if (const std::optional<QString> picture = DroppedPicture(*event->mimeData());
        picture && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        int share = 0;
        for (int n = 1; n <= FaxCount; ++n)
            if (ShareViewOf(n)->geometry().contains(event->position().toPoint()))
                share = n;
        // One page onto the view it landed on; several into shares 1, 2, ...
        QMetaObject::invokeMethod(
            this,
            [this, path = *picture, share] {
                RunHandler([this, &path, share] {
                    const std::vector<ScanReading> readings =
                        ReadPicturePages(QFile::encodeName(path).toStdString(), 0, ImageModule);
                    const int first = readings.size() == 1 && share ? share : 1;
                    for (std::size_t i = 0; i < readings.size(); ++i)
                        FaxAusBildSetzen(first + int(i), readings[i]);
                });
            },
            Qt::QueuedConnection);
        return;
    }
    const std::optional<QString> folder = DroppedShareFolder(*event->mimeData());
    if (!folder || !(event->possibleActions() & Qt::CopyAction))
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Read once the drop is over, so that an error box does not hold up the
    // program the files were dragged from.
    QMetaObject::invokeMethod(
        this, [this, path = *folder] { RunHandler([this, &path] { OpenShareFolder(path); }); }, Qt::QueuedConnection);
}
