#pragma once

#include <QGroupBox>

#include <functional>

class QAbstractButton;
class QButtonGroup;

// Stands in for a radio group control: a captioned frame at a fixed place
// holding one row of items numbered from "1", at most one of them selected.
// The caption sits on the frame line, so a row fits into a low frame.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& caption, int itemCount, const QRect& geometry, QWidget* parent);

    // The selected item counted from 0; -1 for none.
    int ItemIndex() const;
    // Selects item `index` as a user would, running the change handler if one
    // is set.
    void SetItemIndex(int index);
    // The items in their order.
    QList<QAbstractButton*> Items() const;

    // Runs `handler` each time another item becomes the selected one, by
    // mouse, keys or SetItemIndex. Choosing the item already selected runs
    // nothing.
    void OnChange(const std::function<void()>& handler);

private:
    QButtonGroup* itemGroup_;
};
