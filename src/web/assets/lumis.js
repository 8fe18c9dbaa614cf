// The live parts of the gallery: the picture in progress row by row, new
// pictures as they are saved, local times, the filter without a reload,
// and a full-size view with zoom and pan. The page works without it.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const gallery = $("gallery");
  const filter = document.querySelector(".filter");

  // --- Times: the UTC the server wrote, and the reader's own. ---
  function localTime(el) {
    const iso = el.getAttribute("datetime");
    const when = iso ? new Date(iso) : null;
    if (!when || isNaN(when) || el.querySelector(".local")) return;
    const span = document.createElement("span");
    span.className = "local";
    span.textContent = " · " + when.toLocaleString([], { dateStyle: "short", timeStyle: "short" }) + " local";
    el.appendChild(span);
  }
  document.querySelectorAll("time[datetime]").forEach(localTime);

  // --- The filter, applied at once. ---
  function applyFilter() {
    if (!filter) return;
    const station = filter.elements.station.value, chart = filter.elements.chart.value;
    gallery.querySelectorAll("li.picture").forEach((li) => {
      li.hidden = (station && li.dataset.station !== station) || (chart && li.dataset.chart !== chart);
    });
  }
  function addOption(select, value) {
    if (!value || [...select.options].some((o) => o.value === value)) return;
    const option = document.createElement("option");
    option.textContent = value;
    select.appendChild(option);
  }
  if (filter) {
    filter.addEventListener("change", applyFilter);
    filter.addEventListener("submit", (e) => { e.preventDefault(); applyFilter(); });
    const button = filter.querySelector("button");
    if (button) button.hidden = true;
  }

  // --- A picture entry as the server renders it. ---
  function text(v) { return typeof v === "string" ? v : typeof v === "number" ? String(v) : ""; }
  function el(tag, props, children) {
    const node = document.createElement(tag);
    Object.assign(node, props || {});
    (children || []).forEach((c) => node.append(c));
    return node;
  }
  function entryItem(entry) {
    const station = text(entry.station), chart = text(entry.chart), file = text(entry.file);
    const iso = text(entry.start_utc) || text(entry.end_utc);
    const img = el("img", { src: entry.thumbnail_url, alt: file, width: 160, loading: "lazy" });
    const open = el("a", { className: "open", href: entry.url }, [img]);
    const what = el("p", { className: "what" });
    if (station) what.append(el("b", { textContent: station }), " " + chart);
    else what.append(el("b", { textContent: file }));
    const time = el("time", { textContent: iso.length >= 16 ? iso.slice(0, 10) + " " + iso.slice(11, 16) + " UTC" : iso });
    time.setAttribute("datetime", iso);
    localTime(time);
    const meta = el("div", { className: "meta" }, [what, el("p", {}, [time])]);
    if (text(entry.quality)) meta.append(el("p", { className: "quality", textContent: "quality " + text(entry.quality) }));
    const download = el("a", { href: entry.url + "?download=1", textContent: "Download" });
    download.setAttribute("download", "");
    meta.append(el("p", {}, [download, " ", el("span", { className: "file", textContent: file })]));
    const li = el("li", { className: "picture" }, [open, meta]);
    li.dataset.station = station;
    li.dataset.chart = chart;
    li.dataset.url = entry.url;
    return li;
  }
  function showPicture(entry) {
    const item = entryItem(entry);
    const old = [...gallery.children].find((li) => li.dataset.url === entry.url);
    if (old) {
      old.replaceWith(item);
    } else {
      item.classList.add("new");
      gallery.prepend(item);
    }
    const empty = $("empty");
    if (empty) empty.remove();
    if (filter) {
      addOption(filter.elements.station, text(entry.station));
      addOption(filter.elements.chart, text(entry.chart));
    }
    applyFilter();
  }
  gallery.querySelectorAll("li.picture").forEach((li) => {
    li.dataset.url = li.querySelector("a.open").getAttribute("href");
  });

  // --- The picture in progress. ---
  const canvas = $("picture");
  const context = canvas ? canvas.getContext("2d") : null;
  let rows = [];              // each a Uint8Array of 640 levels
  let colours = [];           // 16 of [r, g, b]
  let drawnHeight = 0;
  function setPalette(list) {
    colours = (list || []).map((hex) => [1, 3, 5].map((i) => parseInt(hex.substr(i, 2), 16)));
  }
  function drawRow(y) {
    if (!context || !rows[y] || colours.length !== 16) return;
    const image = context.createImageData(640, 1);
    const levels = rows[y];
    for (let x = 0; x < 640; x++) {
      const c = colours[levels[x]];
      image.data.set([c[0], c[1], c[2], 255], 4 * x);
    }
    context.putImageData(image, 0, y);
  }
  function fitCanvas(count) {
    // Grown in steps: resizing a canvas clears it, and every row is drawn again.
    const need = Math.max(1, count);
    if (need <= drawnHeight && need > drawnHeight - 200) return;
    drawnHeight = Math.ceil(need / 100) * 100;
    canvas.height = drawnHeight;
    for (let y = 0; y < rows.length; y++) drawRow(y);
  }
  // The last picture stays until the next one's first rows come.
  let restartPending = false;
  function takeRows(data) {
    if (!canvas) return;
    if (data.restart) restartPending = true;
    if (restartPending && data.rows.length === 0) return;
    if (restartPending) {
      rows = [];
      drawnHeight = 0;
      restartPending = false;
    }
    rows.length = Math.min(rows.length, data.count);
    fitCanvas(data.count);
    $("frame").style.aspectRatio = `640 / ${Math.max(1, data.count)}`;
    for (const [index, packed] of data.rows) {
      const bytes = atob(packed);
      const levels = new Uint8Array(640);
      for (let i = 0; i < bytes.length && 2 * i < 640; i++) {
        const b = bytes.charCodeAt(i);
        levels[2 * i] = b >> 4;
        levels[2 * i + 1] = b & 15;
      }
      rows[index] = levels;
      drawRow(index);
    }
    // Rows taken back are cleared.
    if (context && rows.length < drawnHeight) context.clearRect(0, rows.length, 640, drawnHeight - rows.length);
  }
  function takeStatus(status) {
    setPalette(status.palette);
    const stage = $("stage");
    if (stage) {
      const names = { waiting: "waiting for the start tone", phasing: "phasing", receiving: "receiving", stopped: "stop" };
      stage.textContent = names[status.state] || status.state;
      stage.className = "stage " + status.state;
    }
    if ($("rows")) $("rows").textContent = status.rows;
    const signal = $("signal");
    if (signal) {
      const parts = [];
      if (typeof status.level_db === "number") parts.push("level " + status.level_db.toFixed(1) + " dBFS");
      if (typeof status.tuning_hz === "number") parts.push("tuning " + status.tuning_hz.toFixed(0) + " Hz");
      signal.textContent = parts.length ? "· " + parts.join(" · ") : "";
    }
    if ($("what")) $("what").textContent = status.station ? "· " + status.station + " " + (status.chart || "") : "";
    if (Array.isArray(status.schedule)) showSchedule(status.schedule);
  }

  // --- The broadcasts to come, counted down each second. ---
  function countdown(seconds, open) {
    if (open || seconds <= 0) return "on the air";
    if (seconds < 60) return `in ${seconds} s`;
    const minutes = Math.ceil(seconds / 60);
    if (minutes < 60) return `in ${minutes} min`;
    return `in ${Math.floor(minutes / 60)} h ${String(minutes % 60).padStart(2, "0")} min`;
  }
  function showSchedule(list) {
    const section = $("schedule"), ol = $("coming");
    if (!section || !ol) return;
    ol.replaceChildren(...list.map((b) => {
      const li = el("li", {}, [el("span", { className: "countdown" }), " ",
        el("time", { textContent: text(b.utc).slice(11, 16) + " UTC" }), " ",
        el("b", { textContent: text(b.station) }), " " + text(b.chart)]);
      li.dataset.utc = text(b.utc);
      if (b.open) li.dataset.open = "1";
      return li;
    }));
    section.hidden = list.length === 0;
    tick();
  }
  function tick() {
    document.querySelectorAll("#coming li").forEach((li) => {
      const seconds = Math.round((new Date(li.dataset.utc) - Date.now()) / 1000);
      li.querySelector(".countdown").textContent = countdown(seconds, li.dataset.open === "1");
    });
  }
  if ($("coming")) setInterval(tick, 1000);
  // The list moves on as broadcasts pass, also when nothing else is new.
  if ($("coming") && window.fetch) {
    setInterval(() => fetch("/api/status").then((r) => r.json()).then(takeStatus).catch(() => {}), 60000);
  }

  if (window.EventSource) {
    const events = new EventSource("/api/events");
    events.addEventListener("status", (e) => takeStatus(JSON.parse(e.data)));
    events.addEventListener("rows", (e) => takeRows(JSON.parse(e.data)));
    events.addEventListener("picture", (e) => showPicture(JSON.parse(e.data)));
  }

  // --- The full-size view. ---
  const viewer = el("div", { className: "viewer", hidden: true });
  const title = el("span");
  const download = el("a", { textContent: "Download" });
  download.setAttribute("download", "");
  const close = el("button", { type: "button", textContent: "Close" });
  const area = el("div", { className: "stage-area" });
  const full = el("img", { alt: "" });
  area.append(full);
  viewer.append(el("div", { className: "bar" }, [title, download, close]), area);
  document.body.append(viewer);
  let scale = 1, left = 0, top = 0;
  const pointers = new Map();
  let pinch = null;
  function place() { full.style.transform = `translate(${left}px, ${top}px) scale(${scale})`; }
  function fit() {
    const w = full.naturalWidth || 1, h = full.naturalHeight || 1;
    scale = Math.min(area.clientWidth / w, area.clientHeight / h, 1);
    left = (area.clientWidth - w * scale) / 2;
    top = Math.max(0, (area.clientHeight - h * scale) / 2);
    place();
  }
  function zoomAt(x, y, factor) {
    const next = Math.min(8, Math.max(0.05, scale * factor));
    left = x - (x - left) * (next / scale);
    top = y - (y - top) * (next / scale);
    scale = next;
    place();
  }
  full.addEventListener("load", fit);
  area.addEventListener("wheel", (e) => {
    e.preventDefault();
    const r = area.getBoundingClientRect();
    zoomAt(e.clientX - r.left, e.clientY - r.top, e.deltaY < 0 ? 1.2 : 1 / 1.2);
  }, { passive: false });
  area.addEventListener("pointerdown", (e) => { area.setPointerCapture(e.pointerId); pointers.set(e.pointerId, e); });
  area.addEventListener("pointermove", (e) => {
    const last = pointers.get(e.pointerId);
    if (!last) return;
    pointers.set(e.pointerId, e);
    if (pointers.size === 2) {
      const [a, b] = [...pointers.values()];
      const d = Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
      const r = area.getBoundingClientRect();
      if (pinch) zoomAt((a.clientX + b.clientX) / 2 - r.left, (a.clientY + b.clientY) / 2 - r.top, d / pinch);
      pinch = d;
    } else {
      left += e.clientX - last.clientX;
      top += e.clientY - last.clientY;
      place();
    }
  });
  const lift = (e) => { pointers.delete(e.pointerId); if (pointers.size < 2) pinch = null; };
  area.addEventListener("pointerup", lift);
  area.addEventListener("pointercancel", lift);
  area.addEventListener("dblclick", fit);
  function hide() { viewer.hidden = true; full.removeAttribute("src"); }
  close.addEventListener("click", hide);
  document.addEventListener("keydown", (e) => { if (e.key === "Escape" && !viewer.hidden) hide(); });
  gallery.addEventListener("click", (e) => {
    const link = e.target.closest("a.open");
    if (!link || e.ctrlKey || e.metaKey || e.shiftKey) return;
    e.preventDefault();
    const li = link.closest("li");
    title.textContent = (li.querySelector(".what") || {}).textContent || "";
    download.href = link.getAttribute("href") + "?download=1";
    viewer.hidden = false;
    // TIF and FIG come as PNG: no browser shows them.
    const href = link.getAttribute("href");
    full.src = /\.(tif|fig)$/i.test(href) ? href + "?png=1" : href;
  });
})();
