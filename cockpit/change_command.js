// Running a change of vornel-cli's: its arguments as an array (no shell), the printer's
// password on standard input (never on its command line), its JSON answer parsed. A member of
// the group vornel (root among them) runs it as themself; anyone else only with Cockpit's
// administrative access, which the bridge refuses to a user who has none.
const { cockpit } = window;

let as_member = null;
function member() {
    as_member ??= new Promise((resolve) => {
        const permission = cockpit.permission({ group: "vornel" });
        const answer = () => {
            if (permission.allowed !== null) resolve(permission.allowed === true);
        };
        permission.addEventListener("changed", answer);
        answer();
    });
    return as_member;
}

// vornel-cli's JSON on standard output, whatever its exit status (an outcome, a refusal and
// invalid input all have their words there); an Error with standard error's words when it gave
// none (a signal's report, a missing program, access refused).
function answer_of(output, problem) {
    try {
        return JSON.parse(output);
    } catch {
        throw new Error(problem?.message || String(problem || output));
    }
}

// Starts `vornel-cli ARGS...` with `input` on standard input. Returns { done, cancel }: done
// resolves to the JSON answer; cancel ends the process (SIGTERM), which stops sending at once.
export function run_change(args, input) {
    let process = null;
    let cancelled = false;
    const done = member().then((as_member_of_group) => new Promise((resolve, reject) => {
        if (cancelled) {
            reject(new Error("cancelled"));
            return;
        }
        const options = { err: "message", ...(as_member_of_group ? {} : { superuser: "require" }) };
        process = cockpit.spawn(["vornel-cli", ...args], options);
        process.then((output) => resolve(answer_of(output)),
            (problem, output) => {
                try {
                    resolve(answer_of(output ?? "", problem));
                } catch (error) {
                    reject(error);
                }
            });
        process.input(input);
    }));
    return {
        done,
        cancel() {
            cancelled = true;
            process?.close("terminated");
        },
    };
}
