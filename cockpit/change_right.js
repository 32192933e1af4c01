// Whether this user may change printers, by Cockpit's own rules: its administrative access, or
// membership of the group the package names. The page shows no change control to anyone else.
const { cockpit } = window;

export const change_group = "vornel";

// A permission's answer, once Cockpit has looked the user up (allowed is null until then).
function answer(permission) {
    return new Promise((resolve) => {
        const settled = () => {
            if (permission.allowed === null) return false;
            permission.removeEventListener("changed", settled);
            permission.close();
            resolve(permission.allowed);
            return true;
        };
        if (!settled()) permission.addEventListener("changed", settled);
    });
}

// Whether this user is a member of the group, asked once.
let member = null;
export function in_change_group() {
    member ??= answer(cockpit.permission({ group: change_group }));
    return member;
}

export async function may_change() {
    const answers = await Promise.all([answer(cockpit.permission({ admin: true })), in_change_group()]);
    return answers.some(Boolean);
}
