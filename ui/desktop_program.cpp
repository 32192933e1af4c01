// Start-up and shutdown.
#include "ui/desktop_program.h"

#include <cstdio>

#include "l10n/translations.h"
#include "ui/cjk_font_check.h"
#include "ui/message_box.h"
#include "ui/main_dialog.h"
#include "ui/change_runner.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

// Brings the network session up, opens the change runner on it, checks the fonts and then blocks
// in the main dialog's own event loop until that closes. A false return leaves exit_code at 1,
// which shut_down hands back.
bool desktop_program::run() {
    network = std::make_unique<network_session>();
    if (!network->opened()) return fail_start_up();
    change_runner::instance().open({}, {}, network.get());
    warn_without_cjk_font();

    main_dialog dialog;
    main_window = &dialog;
    dialog.exec();
    main_window = nullptr;
    return true;
}

// Without the network there is nothing to show: say why rather than vanish.
bool desktop_program::fail_start_up() {
    std::fprintf(stderr, "vornel: cannot open the UDP socket or read the local interfaces\n");
    show_message_box(nullptr, message_text(window_texts::cannot_start), box_icon::exclamation);
    exit_code = 1;
    return false;
}

int desktop_program::shut_down() {
    // The runner holds a raw pointer to the session, so it has to close before reset destroys it.
    change_runner::instance().close();
    network.reset();
    return exit_code;
}

}  // namespace vornel::ui
