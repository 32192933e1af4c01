// Running a change of vornel-cli's: its arguments as an array (no shell parses them), the
// printer's password on standard input (never on its command line), its JSON answer parsed. A
// member of the group vornel (root among them) runs it as themself; anyone else only with
// Cockpit's administrative access, which the bridge refuses to a user who has none.
import { in_change_group } from "./change_right.js";

const { cockpit } = window;

// vornel-cli's JSON on standard output, whatever its exit status (an outcome, a refusal, invalid
// input and a run a signal stopped all have their words there); an Error with standard error's
// words when it gave none (a missing program, access refused).
function answer_of(output, problem) {
    try {
        return JSON.parse(output);
    } catch {
        throw new Error(problem?.message || String(problem || output));
    }
}

// A change cancelled before vornel-cli was started: nothing was sent.
export class change_not_started extends Error {}

// The shell only says its process ID before it becomes vornel-cli (exec keeps the ID), so that
// a cancel can signal vornel-cli itself: closing the channel would lose what it says after.
const say_pid_then_run = 'echo "$$"; exec vornel-cli "$@"';

// Starts `vornel-cli ARGS...` with `input` on standard input. Returns { done, cancel }: done
// resolves to the JSON answer; `on_settled` hears each {"settled": ROW} line of `apply
// --progress` as it comes. cancel sends vornel-cli SIGTERM, which stops sending at once; its
// answer then says how every printer ended.
export function run_change(args, input, on_settled = () => {}) {
    let process = null;
    let pid = null;
    let cancelled = false;
    let options = null;
    const signal = () => {
        if (cancelled && pid) cockpit.spawn(["kill", "-TERM", pid], options).catch(() => {});
    };
    const done = in_change_group().then((as_member_of_group) => new Promise((resolve, reject) => {
        if (cancelled) {
            reject(new change_not_started("cancelled"));
            return;
        }
        options = { err: "message", ...(as_member_of_group ? {} : { superuser: "require" }) };
        let pending = "";
        let answer = "";
        process = cockpit.spawn(["sh", "-c", say_pid_then_run, "vornel-cli", ...args], options);
        process.stream((chunk) => {
            const lines = (pending + chunk).split("\n");
            pending = lines.pop();
            for (const line of lines) {
                if (pid === null) {
                    pid = line.trim();
                    signal();
                } else if (line.startsWith('{"settled":')) {
                    on_settled(JSON.parse(line).settled);
                } else {
                    answer += line + "\n";
                }
            }
        });
        const finish = (problem) => {
            try {
                resolve(answer_of(answer + pending, problem));
            } catch (error) {
                reject(error);
            }
        };
        process.then(() => finish(null), (problem) => finish(problem));
        process.input(input);
    }));
    return {
        done,
        cancel() {
            cancelled = true;
            signal();
        },
    };
}
