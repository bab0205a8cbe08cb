/*
 * Keeps the radio buttons and the note under them in step with `laying_`, which holds the mode and
 * source and makes the picture. A click goes through a button group to SetMode or SetSource, which
 * changes `laying_`, brings the controls into line through ShowControls and emits Changed. Until
 * AddControls has run there are no widgets, yet mode and source can already be set.
 */
#include "ZoomedOverlay.h"

#include "Accessibility.h"
#include "ErrorBox.h"
#include "FaxeFileNames.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>

namespace {

// A row of choices, named for screen readers as one group; on screen the
// row alone, as if laid out without it.
QHBoxLayout* AddGroup(QWidget& window, QBoxLayout& layout, const QString& name)
{
    auto* group = new TChoiceRow(&window);
    group->setAccessibleName(name);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    layout.addWidget(group);
    return row;
}

QRadioButton* AddButton(QWidget& group, QHBoxLayout* row, QButtonGroup* buttons, const QString& text, int id)
{
    // The row is the parent, so screen readers find the button inside the named group.
    auto* button = new QRadioButton(text, &group);
    button->setAccessibleName(text);
    row->addWidget(button);
    buttons->addButton(button, id);
    return button;
}

} // namespace

ZoomedOverlay::ZoomedOverlay(const ShareSet& shares, int share, int reference, FoilSource source)
    : laying_(shares, share, reference, source)
{
}

void ZoomedOverlay::AddControls(QWidget& window, QBoxLayout& layout)
{
    QHBoxLayout* sources = AddGroup(window, layout, QStringLiteral("Aufgelegt"));
    QWidget& sourceRow = *sources->parentWidget();
    auto* sourceGroup = new QButtonGroup(&window);
    fileButton_ = AddButton(sourceRow, sources, sourceGroup, QString::fromStdString(FoilName(laying_.Reference())),
                            int(FoilSource::File));
    keyButton_ = AddButton(sourceRow, sources, sourceGroup, QString::fromUtf8(KeyFromAllSix), int(FoilSource::Key));
    sources->addStretch();

    QHBoxLayout* modes = AddGroup(window, layout, QStringLiteral("Ansicht"));
    QWidget& modeRow = *modes->parentWidget();
    auto* modeGroup = new QButtonGroup(&window);
    // The enum value doubles as the button's id; the toggle handler casts it back.
    for (OverlayMode mode : {OverlayMode::Paper, OverlayMode::Clean, OverlayMode::Foil}) {
        QRadioButton* button = AddButton(modeRow, modes, modeGroup, laying_.ModeText(mode), int(mode));
        (mode == OverlayMode::Paper ? paperButton_ : mode == OverlayMode::Clean ? cleanButton_ : foilButton_) = button;
    }
    modes->addStretch();

    keyNote_ = new QLabel(&window);
    layout.addWidget(keyNote_);
    // Before the connections below, so that checking the first buttons does not run SetMode and
    // emit Changed.
    ShowControls();
    window.installEventFilter(this);

    connect(modeGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            SetMode(OverlayMode(id));
    });
    // A change toggles two buttons, one off and one on; only the one going on may set the source.
    // Comparing with Source() stops ShowControls' own setChecked from reading the foil file again.
    connect(sourceGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && FoilSource(id) != Source())
            RunHandler([this, id] { SetSource(FoilSource(id)); });
        // Should the foil file fail to read, the choice goes back.
        ShowControls();
    });
}

void ZoomedOverlay::ShowControls()
{
    // One pointer stands for all: AddControls sets every widget before it first calls here.
    if (!fileButton_)
        return;
    // Qt ignores unchecking the checked button of an exclusive group. From File to Key, the first
    // pass therefore changes nothing, and checking the key button in the second clears the file
    // button.
    for (auto [button, source] : {std::pair{fileButton_, FoilSource::File}, std::pair{keyButton_, FoilSource::Key}})
        if (button->isChecked() != (source == Source()))
            button->setChecked(source == Source());
    fileButton_->setEnabled(laying_.FoilAvailable());
    keyButton_->setEnabled(laying_.KeyAvailable());
    // After a SetMode from code this toggles the button and so enters SetMode once more; by then
    // the button is checked, which ends the recursion.
    if (QRadioButton* button = ModeButton(Mode()); !button->isChecked())
        button->setChecked(true);
    const QString foilText = laying_.ModeText(OverlayMode::Foil);
    foilButton_->setText(foilText);
    // AddButton fixed the accessible name, so new text alone would leave screen readers with the
    // old one.
    foilButton_->setAccessibleName(foilText);

    keyNote_->setVisible(Source() == FoilSource::Key);
    if (Source() == FoilSource::Key) {
        // With 3 unsure of 40 the note begins "Unsicher bei 3 von 40 Blöcken"; one blank block
        // gives "1 Block", none "0 Blöcke".
        const int unsure = laying_.UnsureBlocks();
        const int blocks = laying_.KeyBlocks();
        // Ink common to all six is, share by share, blank paper: the note
        // says where the estimate is blind to it.
        keyNote_->setText(
            (unsure == 0 ? QStringLiteral("Die Schätzung ist bei allen %1 Blöcken sicher.").arg(blocks)
                         : QStringLiteral("Unsicher bei %1 von %2 Blöcken; „Nur Schlüssel“ zeigt sie rot.")
                               .arg(unsure)
                               .arg(blocks)) +
            QStringLiteral("\nIn allen sechs leer: %1 %2; was alle sechs gleich tragen, zeigt sich dort nicht.")
                .arg(laying_.BlankBlocks())
                .arg(laying_.BlankBlocks() == 1 ? QStringLiteral("Block") : QStringLiteral("Blöcke")));
    }
}

bool ZoomedOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        ShowControls();
    // The event is only observed; the base class decides whether it goes on to the window.
    return ZoomSource::eventFilter(watched, event);
}

void ZoomedOverlay::SetMode(OverlayMode mode)
{
    laying_.SetMode(mode);
    ShowControls();
    emit Changed();
}

void ZoomedOverlay::SetSource(FoilSource source)
{
    // If this raises, the controls stay untouched here and Changed is not emitted.
    laying_.SetSource(source);
    ShowControls();
    emit Changed();
}

QRadioButton* ZoomedOverlay::ModeButton(OverlayMode mode) const
{
    // ShowControls dereferences the result unchecked, so a new mode needs a case here and a button
    // in AddControls.
    switch (mode) {
    case OverlayMode::Paper:
        return paperButton_;
    case OverlayMode::Clean:
        return cleanButton_;
    case OverlayMode::Foil:
        return foilButton_;
    }
    return nullptr;
}

QRadioButton* ZoomedOverlay::SourceButton(FoilSource source) const
{
    return source == FoilSource::Key ? keyButton_ : fileButton_;
}

bool ZoomedOverlay::FollowFolder()
{
    // Without the new folder's foil of the same reference, or its key, this
    // window has nothing left to show.
    if (!laying_.FollowFolder())
        return false;
    ShowControls();
    emit Changed();
    return true;
}

QString ZoomedOverlay::KeyNote() const
{
    // Empty before AddControls; with the file as source, the hidden label still returns its last
    // text.
    return keyNote_ ? keyNote_->text() : QString();
}
