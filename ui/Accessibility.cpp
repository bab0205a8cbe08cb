/*
 * Tells Qt's accessibility layer which role some widgets have. Roles is the factory Qt asks by
 * class name; for a plain QWidget it reads the role that SetAccessibleRole stored as a property on
 * the widget.
 */
#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* RoleProperty = "faxeAccessibleRole";

QAccessibleInterface* Roles(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("TFaxForm"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("TShareView"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // Asked for a plain QWidget's interface once the derived classes had none.
    if (className == QLatin1String("QWidget")) {
        const QVariant role = widget->property(RoleProperty);
        if (role.isValid())
            return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    }
    // Null leaves the object to Qt, which goes on to the base class name and other factories.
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

void SetAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    InstallAccessibility();
    widget.setProperty(RoleProperty, int(role));
}
