// Whether this user may change printers: Cockpit's rules, so that the page offers no change
// control to a user who may not. Changes run with Cockpit's administrative access, or as a
// member of the group vornel (the site journal's), and as root.
const { cockpit } = window;

// A permission is known once its check answered (allowed stops being null).
function settled(permission) {
    return new Promise((resolve) => {
        const answer = () => {
            if (permission.allowed === null) return;
            permission.removeEventListener("changed", answer);
            resolve(permission.allowed === true);
        };
        permission.addEventListener("changed", answer);
        answer();
    });
}

export async function may_change() {
    const [admin, member] = await Promise.all([settled(cockpit.permission({ admin: true })),
        settled(cockpit.permission({ group: "vornel" }))]);
    return admin || member;
}
