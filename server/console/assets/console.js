// Live figures by polling: the menu's counts, and a reload of a live list when something new
// arrived while the operator is not typing.
"use strict";
(function () {
  let last = null;
  function typing() {
    return Array.from(document.querySelectorAll("input:not([type=hidden])")).some((i) => i.value !== "");
  }
  function show(id, n) {
    const el = document.getElementById(id);
    if (el) el.textContent = n > 0 ? String(n) : "";
  }
  async function poll() {
    try {
      const r = await fetch("/poll", { credentials: "same-origin", cache: "no-store" });
      if (!r.ok || !(r.headers.get("content-type") || "").startsWith("application/json")) return;
      const f = await r.json();
      show("n-deposits", f.deposits);
      show("n-withdrawals", f.withdrawals);
      show("n-resets", f.resets);
      const live = document.querySelector("[data-live]");
      const key = JSON.stringify([f.deposits, f.withdrawals, f.resets, f.chat]);
      if (live && last !== null && key !== last && !typing()) location.reload();
      last = key;
    } catch (e) {
      // the server is away; try again later
    }
  }
  if (document.querySelector("nav")) {
    poll();
    setInterval(poll, 3000);
  }
})();
