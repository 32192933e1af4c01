// Follows the watch's events in the journal through one `vornel-cli history --events --follow`:
// all of them first, then each as the watch keeps it, so that a quiet watch costs nothing and the
// page reads the whole list again only when something happened.

// Events that come together (the first answer, or one search's) are handed on together.
const gather_ms = 250;
// A follower that ended (vornel-cli updated, the journal unreadable for a while) starts again.
const restart_ms = 5000;

// A follower started again from the newest event's second (--since) lists again those of that
// second already held: they are the first of its answer, in the order the watch kept them, and
// are passed over.
function new_events(held, answer) {
    const last = held.at(-1)?.time;
    let known = 0;
    for (let i = held.length - 1; i >= 0 && held[i].time === last; i--) known++;
    let skipped = 0;
    while (skipped < known && answer[skipped]?.time === last) skipped++;
    return answer.slice(skipped);
}

// follow(...args) starts vornel-cli with these arguments and gives its process (cockpit.spawn's);
// on_events(added, all) is called with the events not seen before (at first all of them, even
// none) and every event held.
export function follow_events(follow, on_events, on_problem) {
    const held = [];
    let told = false;
    const start = () => {
        const since = held.length ? ["--since", held.at(-1).time] : [];
        let pending = "";
        let gathered = [];
        let restarted = since.length > 0;
        let timer = null;
        const hand_on = () => {
            timer = null;
            const added = restarted ? new_events(held, gathered) : gathered;
            restarted = false;
            gathered = [];
            held.push(...added);
            if (added.length || !told) on_events(added, held);
            told = true;
        };
        const process = follow("history", "--events", "--follow", ...since, "--format", "json");
        process.stream((chunk) => {
            const lines = (pending + chunk).split("\n");
            pending = lines.pop();
            for (const line of lines) if (line) gathered.push(JSON.parse(line));
            timer ??= window.setTimeout(hand_on, gather_ms);
        });
        // An empty journal writes nothing at first: the page still learns there is nothing.
        timer ??= window.setTimeout(hand_on, gather_ms);
        process.catch(on_problem).finally(() => window.setTimeout(start, restart_ms));
    };
    start();
}

// A printer is back from its "back" event until its next "gone" one, as the watch saw it, even
// where the page was not open to see it go.
export function note_event_returns(events, gone, back) {
    for (const event of events) {
        if (event.event === "back") {
            gone.delete(event.mac);
            back.add(event.mac);
        } else if (event.event === "gone") {
            back.delete(event.mac);
            gone.add(event.mac);
        }
    }
}
