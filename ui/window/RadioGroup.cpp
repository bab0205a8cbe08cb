#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, int itemCount, const QRect& geometry, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setGeometry(geometry);
    setLayoutDirection(Qt::LeftToRight);
    // The caption sits on the frame line rather than above the frame, which
    // leaves room for a row of items in a frame only 33 pixels high.
    setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                                 "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0px 1px; }"));
    itemGroup_ = new QButtonGroup(this);
    // The columns share the width inside the frame, so the items stand in one
    // row, centred in the height the style leaves below the frame's caption.
    ensurePolished();
    const QRect inside = contentsRect();
    const int itemWidth = (width() - 10) / itemCount;
    for (int item = 0; item < itemCount; ++item) {
        auto* radio = new QRadioButton(QString::number(item + 1), this);
        // Under a style sheet Qt no longer passes the window's font down.
        radio->setFont(parent->font());
        const int itemHeight = radio->sizeHint().height();
        radio->setGeometry(8 + item * itemWidth, inside.top() + (inside.height() - itemHeight) / 2, itemWidth,
                           itemHeight);
        itemGroup_->addButton(radio, item);
    }
}

int TRadioGroup::ItemIndex() const
{
    return itemGroup_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    itemGroup_->button(index)->setChecked(true);
}

QList<QAbstractButton*> TRadioGroup::Items() const
{
    return itemGroup_->buttons();
}

void TRadioGroup::OnChange(const std::function<void()>& handler)
{
    // A toggle on, rather than a click, so that clicking the item already
    // selected fires nothing while arrow keys that move the selection do.
    connect(itemGroup_, &QButtonGroup::idToggled, this, [handler](int, bool checked) {
        if (checked)
            handler();
    });
}
