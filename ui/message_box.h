// Message boxes: every box the window shows goes through show_message_box, which tests can
// answer without a window.
#pragma once

#include <QString>

#include <functional>

#include "ui/namespace.h"

class QWidget;

namespace vornel::ui {

enum class box_icon { none, exclamation };

struct message_box_request {
    QWidget* owner;
    QString text;
    QString caption;
    box_icon icon;
};

// A modal box with the product's title and one button, "确定", over `owner` (or the active
// modal window). Returns once the user closed it.
void show_message_box(QWidget* owner, const QString& text, box_icon icon);

// While set, boxes are handed to `answer` instead of being shown; an empty function restores
// real boxes. For tests.
void set_message_box_answerer(std::function<void(const message_box_request&)> answer);

// The product's name from the version record: every window's and box's title.
QString product_title();

}  // namespace vornel::ui
