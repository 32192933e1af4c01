// A label's words as the accessible name of the field it labels.
#pragma once

#include <QString>

#include "ui/namespace.h"

namespace vornel::ui {

// The label without its mnemonic ("&", or a Chinese-style "(&X)") and its colon (":" or "："),
// so that a screen reader names the field as the label reads.
QString label_name(const QString& label);

}  // namespace vornel::ui
