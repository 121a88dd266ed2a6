// The status page: values from /api/status, pushed by /events about once a second; the two
// charts fetched again whenever their version in the status changes. Read-only: the page only
// ever sends GET requests. The access token, where one is needed, travels in an HttpOnly
// cookie that the server set when the page was opened with ?token=..., so no script sees it.
"use strict";

const $ = (id) => document.getElementById(id);
const text = (id, value) => { $(id).textContent = value; };

function flag(id, f) {
  const el = $(id);
  el.textContent = f.text;
  el.className = f.alarm ? "alarm" : (f.text === "?" ? "" : "ok");
}

function duration(seconds) {
  if (seconds === null || seconds === undefined) return "—";
  const d = Math.floor(seconds / 86400);
  const h = Math.floor(seconds % 86400 / 3600);
  const m = Math.floor(seconds % 3600 / 60);
  const s = seconds % 60;
  const two = (n) => String(n).padStart(2, "0");
  return (d > 0 ? d + " сут " : "") + two(h) + ":" + two(m) + ":" + two(s);
}

function clock(ms) {
  const t = new Date(ms);
  const same = new Date().toDateString() === t.toDateString();
  return (same ? "" : t.toLocaleDateString("ru-RU") + " ") + t.toLocaleTimeString("ru-RU");
}

let chartVersion = -1, cyclesVersion = -1;

function showStatus(s) {
  const p = s.panel;
  text("mode", p.mode);
  $("mode").style.color = p.mode_colour;
  text("cycle", p.cycle);
  text("voltage", p.voltage);
  text("current-range", p.current_range);
  text("current", p.current);
  text("esr", p.esr);

  const t = s.test;
  text("object", t.object);
  text("program", t.program);
  text("results", t.results);
  text("test-cycle", t.cycles > 0 ? t.cycle + " из " + t.cycles : String(t.cycle));
  text("elapsed", duration(t.elapsed_s));
  text("taken", String(s.values.records_taken));

  const m = s.memory;
  text("stored", m.stored);
  text("fill", m.fill_percent);
  flag("fill-over-half", m.fill_over_half);
  flag("memory-overflow", m.memory_overflow);
  flag("buffer-overflow", m.buffer_overflow);
  flag("memory-failure", m.memory_failure);
  $("fetched").value = m.fetched_percent;

  text("address", s.link.address);
  text("link-state", s.link.up ? "есть" : "нет");
  $("link-state").className = s.link.up ? "ok" : "alarm";
  text("connections", String(s.link.connections));
  const badge = $("page-link");
  badge.textContent = s.link.up ? "Прибор на связи" : "Нет связи с Прибором";
  badge.className = "badge " + (s.link.up ? "up" : "down");

  const list = $("messages");
  list.replaceChildren(...s.messages.slice().reverse().map((msg) => {
    const li = document.createElement("li");
    li.className = msg.kind;
    const time = document.createElement("time");
    time.textContent = clock(msg.time_ms);
    li.append(time, msg.text);
    return li;
  }));
  if (s.messages.length === 0) list.innerHTML = "<li>—</li>";

  if (s.chart_version !== chartVersion) {
    chartVersion = s.chart_version;
    loadChart("/api/chart", "chart", "chart-title");
  }
  if (s.cycles_version !== cyclesVersion) {
    cyclesVersion = s.cycles_version;
    loadChart("/api/cycles", "cycles", "cycles-title");
  }
}

// A chart as the window draws it: each series against its own X (the kinds U(I), I(U)...
// are not ordered by X), the left series on the left axis and the right one on the right.
const plots = {};

function range(axis) {
  return axis.max > axis.min ? [axis.min, axis.max] : null;
}

function seriesData(series) {
  return [series.points.map((p) => p[0]), series.points.map((p) => p[1])];
}

// The legend names a series by its axis' title (the series' own names are internal).
function line(series, axis, scale) {
  return {
    label: axis.title || series.name, stroke: series.colour, width: 1.5,
    facets: [{ scale: "x", auto: true }, { scale: scale, auto: true }],
    paths: uPlot.paths.linear(),
    points: { show: series.markers, size: 6, fill: "#fff" },
  };
}

function plotOptions(chart, width) {
  const scale = (axis) => {
    const fixed = range(axis);
    return fixed ? { auto: false, range: fixed } : { auto: true };
  };
  return {
    mode: 2,
    width: width,
    height: Math.max(220, Math.min(360, Math.round(width * 0.55))),
    legend: { show: true, live: false },
    cursor: { drag: { x: false, y: false } },
    scales: { x: { time: false, ...scale(chart.bottom) }, y: scale(chart.left), y2: scale(chart.right) },
    axes: [
      { scale: "x", label: chart.bottom.title },
      { scale: "y", label: chart.left.title, stroke: chart.series[0].colour },
      { scale: "y2", label: chart.right.title, side: 1, grid: { show: false },
        stroke: chart.series[1].colour },
    ],
    series: [
      {},
      line(chart.series[0], chart.left, "y"),
      line(chart.series[1], chart.right, "y2"),
    ],
  };
}

async function loadChart(url, id, titleId) {
  let chart;
  try {
    const response = await fetch(url, { cache: "no-store" });
    if (!response.ok) return;
    chart = await response.json();
  } catch (e) {
    return;
  }
  text(titleId, chart.title);
  const host = $(id);
  const data = [null, seriesData(chart.series[0]), seriesData(chart.series[1])];
  if (plots[id]) plots[id].destroy();
  plots[id] = new uPlot(plotOptions(chart, host.clientWidth || 600), data, host);
  host.dataset.points = String(chart.series[0].points.length + chart.series[1].points.length);
}

let resizeTimer = 0;
window.addEventListener("resize", () => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => {
    for (const id of Object.keys(plots)) {
      const width = $(id).clientWidth;
      plots[id].setSize({ width: width, height: Math.max(220, Math.min(360, Math.round(width * 0.55))) });
    }
  }, 150);
});

function connect() {
  const events = new EventSource("/events");
  events.addEventListener("status", (e) => showStatus(JSON.parse(e.data)));
  events.onerror = () => {
    const badge = $("page-link");
    badge.textContent = "Нет связи с программой";
    badge.className = "badge down";
  };
}

fetch("/api/status", { cache: "no-store" })
  .then((r) => (r.ok ? r.json() : null))
  .then((s) => { if (s) showStatus(s); })
  .catch(() => {});
connect();
