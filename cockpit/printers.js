// The printers page: reads the watch's stored list when the watch's events (streamed from the
// journal) say something happened (and every 15 s besides, for the times seen), runs a search when asked, and shows both
// in the grid, sorted and filtered as the user chose; the history below it. It talks to the server
// only through Cockpit, by running vornel-cli there.
import { _, format, local_time, translate_page } from "./texts.js";
import { merged_printers, printer_rows, shown_rows } from "./printer_rows.js";
import { printer_grid } from "./printer_grid.js";
import { offer_changes } from "./printer_changes.js";
import { follow_events, note_event_returns } from "./watch_events.js";
import { history_view } from "./history_view.js";

const { cockpit } = window;
// The stored list is read again at once when the watch's events say a printer came, went or
// changed, and this often besides for the times seen and the searches missed.
const poll_interval_ms = 15000;

translate_page();

const page = {
    stored: null,
    stored_text: null,
    search: null,
    gone: new Set(),
    back: new Set(),
    rows: [],
    sort: { column: "ip", descending: false },
};

const elements = {
    search: document.getElementById("search"),
    filter: document.getElementById("filter"),
    shown_count: document.getElementById("shown-count"),
    selected_count: document.getElementById("selected-count"),
    list_age: document.getElementById("list-age"),
    problem: document.getElementById("problem"),
};

const grid = new printer_grid(document.getElementById("printers"), {
    on_sort(column) {
        page.sort = { column, descending: page.sort.column === column && !page.sort.descending };
        show();
    },
    on_selection: count_selected,
});

function vornel_cli(...args) {
    return cockpit.spawn(["vornel-cli", ...args], { err: "message" });
}

function say_problem(text) {
    elements.problem.textContent = text;
    elements.problem.hidden = !text;
}

function count_selected() {
    const selected = page.rows.filter((row) => grid.selected.has(row.mac)).length;
    elements.selected_count.textContent = selected ? format(_("已选择 %d 台"), selected) : "";
}

function show() {
    const rows = shown_rows(page.rows, elements.filter.value, page.sort.column, page.sort.descending);
    grid.show(rows, page.sort);
    elements.shown_count.textContent = format(_("显示 %d / 共 %d"), rows.length, page.rows.length);
    count_selected();
}

// The rows are made in slices; a rebuild that a newer one overtook shows nothing.
let rebuilds = 0;
async function rebuild() {
    const this_rebuild = ++rebuilds;
    const rows = await printer_rows(merged_printers(page.stored, page.search, page.back));
    if (this_rebuild !== rebuilds) return;
    page.rows = rows;
    const searched = page.stored?.searched;
    elements.list_age.textContent = searched ? format(_("列表时间：%ls"), local_time(searched)) : _("监视尚未搜索");
    show();
}

// A printer that answers again after it was gone is marked so until it goes again.
function note_returns(printers) {
    for (const printer of printers) {
        if (printer.gone) {
            page.gone.add(printer.mac);
            page.back.delete(printer.mac);
        } else if (page.gone.delete(printer.mac)) {
            page.back.add(printer.mac);
        }
    }
}

let polling = false;
let poll_again = false;
function poll() {
    if (polling) {
        poll_again = true;
        return;
    }
    polling = true;
    vornel_cli("printers", "--format", "json")
        .then((text) => {
            say_problem("");
            if (text === page.stored_text) return;
            page.stored_text = text;
            page.stored = JSON.parse(text);
            note_returns(page.stored.printers);
            // In a task of its own: with the parse of 20,000 printers the merge would pass 50 ms.
            window.setTimeout(rebuild, 0);
        })
        .catch((problem) => say_problem(_("无法读取更改记录：") + problem.message))
        .finally(() => {
            polling = false;
            if (poll_again) {
                poll_again = false;
                poll();
            }
        });
}

function search() {
    elements.search.disabled = true;
    elements.list_age.textContent = _("正在搜索…");
    const stored_searched = page.stored?.searched ?? null;
    vornel_cli("search", "--format", "json")
        .then((text) => {
            say_problem("");
            const found = JSON.parse(text);
            page.search = { printers: found.printers, time: new Date().toISOString(), stored_searched };
        })
        .catch((problem) => say_problem(_("搜索失败：") + problem.message))
        .finally(() => {
            elements.search.disabled = false;
            rebuild();
        });
}

elements.search.addEventListener("click", search);
elements.filter.addEventListener("input", show);
elements.filter.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && elements.filter.value) {
        elements.filter.value = "";
        show();
    }
});

offer_changes({
    toolbar: document.querySelector(".toolbar"),
    after: elements.search,
    grid,
    listed: () => page.rows,
    selected: () => shown_rows(page.rows, "", page.sort.column, page.sort.descending).filter((row) => grid.selected.has(row.mac)),
    say: say_problem,
    // The printers as a change left them, before the watch's next search, and its entry.
    refresh() {
        search();
        history.read_changes();
    },
});
const history = new history_view(document.getElementById("history"), vornel_cli);

rebuild();
poll();
window.setInterval(poll, poll_interval_ms);
follow_events(vornel_cli, (added, all) => {
    note_event_returns(added, page.gone, page.back);
    history.show_events(all);
    // A printer that changed was most likely changed by someone: the journal says by whom.
    if (added.some((event) => event.event === "changed")) history.read_changes();
    page.stored_text = null;  // the marks changed even where the list did not
    poll();
}, (problem) => history.say_problem(_("无法读取更改记录：") + problem.message));
