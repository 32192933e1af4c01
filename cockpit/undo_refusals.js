// Why vornel-cli will not undo an entry, in the window's words: its JSON names the refusal's kind
// and detail (addresses, what differs), which go on a line of their own as in the window.
import { _ } from "./texts.js";

const refusals = {
    "password change": "密码的更改不能撤销!",
    "never taken": "这次更改没有生效，无需撤销!",
    "not listed": "列表中没有这台打印机，请先搜索!",
    "several listed": "列表中有多台打印机使用这个MAC地址，未发送!",
    "changed since": "打印机的设置已不是这次更改后的样子，未发送!",
    "address taken": "要恢复的IP地址已被列表中另一台打印机使用，未发送!",
};
// Their detail is what the entry says already.
const without_detail = new Set(["password change", "never taken"]);

// The words for vornel-cli's answer; a refusal of another kind (an entry check's, already in the
// window's words) or a failure of the network's as vornel-cli gave it.
export function refusal_text(answer) {
    const words = refusals[answer.refusal];
    if (!words) return answer.message;
    return without_detail.has(answer.refusal) || !answer.detail ? _(words) : `${_(words)}\n${answer.detail}`;
}
