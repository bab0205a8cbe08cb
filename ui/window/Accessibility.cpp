#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Asked with each class name of the widget's, the most derived first; Qt's
// own factory answers for Qt's classes, so only ours come here.
QAccessibleInterface* Roles(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("TFaxForm"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("TShareView"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("TChoiceRow"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(Roles);
        return true;
    }();
    (void)installed;
}

TChoiceRow::TChoiceRow(QWidget* parent)
    : QWidget(parent)
{
    InstallAccessibility();
}
