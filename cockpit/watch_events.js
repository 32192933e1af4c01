// Follows the watch's events in the journal: all of them once, then every second those from the
// newest one's time on, so that a quiet watch costs one small answer a second however many
// printers it watches, and the page reads the whole list again only when something happened.

// The watch's interval is a second at its shortest.
const poll_interval_ms = 1000;

// vornel-cli's --since takes events from that second on: those of it already held are the
// first of its answer (it lists them in the order the watch kept them), and are passed over.
function new_events(held, answer) {
    const last = held.at(-1)?.time;
    let known = 0;
    for (let i = held.length - 1; i >= 0 && held[i].time === last; i--) known++;
    let skipped = 0;
    while (skipped < known && answer[skipped]?.time === last) skipped++;
    return answer.slice(skipped);
}

// vornel_cli(...args) runs it and gives its standard output; on_events(added, all) is called
// with the events not seen before (all of them the first time) and every event held.
export function follow_events(vornel_cli, on_events, on_problem) {
    const held = [];
    let reading = false;
    const read = () => {
        if (reading) return;
        reading = true;
        const since = held.length ? ["--since", held.at(-1).time] : [];
        vornel_cli("history", "--events", ...since, "--format", "json")
            .then((text) => {
                const added = new_events(held, JSON.parse(text));
                held.push(...added);
                if (added.length || !since.length) on_events(added, held);
            })
            .catch(on_problem)
            .finally(() => {
                reading = false;
            });
    };
    read();
    window.setInterval(read, poll_interval_ms);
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
