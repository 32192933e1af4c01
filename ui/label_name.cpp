// Field names from their labels.
#include "ui/label_name.h"

#include <QRegularExpression>

namespace vornel::ui {

QString label_name(const QString& label) {
    QString name = label;
    name.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QStringLiteral("：")) || name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

}  // namespace vornel::ui
