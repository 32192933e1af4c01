// about_dialog: the About box, opened from the main dialog's menu.
#pragma once

#include "ui/template_dialog.h"
#include "ui/namespace.h"

namespace vornel::ui {

class about_dialog : public template_dialog {
public:
    explicit about_dialog(QWidget* parent);
};

}  // namespace vornel::ui
