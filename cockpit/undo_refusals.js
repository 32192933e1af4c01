// Why vornel-cli will not undo an entry, in the window's words: vornel-cli says it in English
// (undo_check's messages for a command line), the window in messages.h's texts with the same
// details (addresses, what differs) on a line of their own.
import { _ } from "./texts.js";

const refusals = [
    [/^entry \d+ changed a password:/, "密码的更改不能撤销!"],
    [/^entry \d+ was .*: the printer never took it$/, "这次更改没有生效，无需撤销!"],
    [/^no printer (.*) answered; nothing was sent$/, "列表中没有这台打印机，请先搜索!"],
    [/^several printers answer with MAC address (.*); nothing was sent$/, "列表中有多台打印机使用这个MAC地址，未发送!"],
    [/^the printer changed since: it shows (.*) \(from what the entry left\); nothing was sent$/,
        "打印机的设置已不是这次更改后的样子，未发送!"],
    [/^the IP address it would go back to is another printer's \((.*)\)/, "要恢复的IP地址已被列表中另一台打印机使用，未发送!"],
];

// The words for a refusal's message; a message of another kind (an entry check's, already in
// the window's words, or the network's) as vornel-cli gave it.
export function refusal_text(message) {
    for (const [pattern, words] of refusals) {
        const found = pattern.exec(message);
        if (found) return found[1] === undefined ? _(words) : `${_(words)}\n${found[1]}`;
    }
    return message;
}
