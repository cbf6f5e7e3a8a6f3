// The console's remote: polls the page data, draws the pages and their
// buttons, and sends a press for a tapped button.
(function () {
  "use strict";
  var shownPage = null;
  var data = null;

  // The page data is a script object literal: keys are not quoted, texts
  // are in double quotes with only the double quote escaped. It is read
  // here, never run as code, so a caption cannot act on the page.
  function parse(text) {
    var at = 0;
    function fail() { throw new Error("page data unreadable at " + at); }
    function space() { while (at < text.length && /\s/.test(text[at])) at++; }
    function expect(c) { space(); if (text[at] !== c) fail(); at++; }
    function string() {
      expect('"');
      var out = "";
      for (;;) {
        if (at >= text.length) fail();
        var c = text[at++];
        if (c === '"') return out;
        if (c === "\\" && text[at] === '"') { out += '"'; at++; } else out += c;
      }
    }
    function word() {
      space();
      var m = /^[A-Za-z_$][\w$]*|^-?\d+(\.\d+)?/.exec(text.slice(at));
      if (!m) fail();
      at += m[0].length;
      return m[0];
    }
    function value() {
      space();
      var c = text[at];
      if (c === '"') return string();
      if (c === "{") {
        at++;
        var obj = {};
        space();
        if (text[at] === "}") { at++; return obj; }
        for (;;) {
          var key = word();
          expect(":");
          obj[key] = value();
          space();
          if (text[at] === ",") { at++; continue; }
          expect("}");
          return obj;
        }
      }
      if (c === "[") {
        at++;
        var list = [];
        space();
        if (text[at] === "]") { at++; return list; }
        for (;;) {
          list.push(value());
          space();
          if (text[at] === ",") { at++; continue; }
          expect("]");
          return list;
        }
      }
      var w = word();
      if (w === "true") return true;
      if (w === "false") return false;
      if (/^-?\d/.test(w)) return Number(w);
      fail();
    }
    var result = value();
    space();
    if (at !== text.length) fail();
    return result;
  }

  function request(url, done) {
    var xhr = new XMLHttpRequest();
    xhr.open("GET", url, true);
    xhr.onload = function () {
      if (xhr.status !== 200) { status("Console answered " + xhr.status); return; }
      try { done(parse(xhr.responseText)); status(""); } catch (e) { status("Unreadable answer"); }
    };
    xhr.onerror = function () { status("Console not reachable"); };
    xhr.send();
  }

  function status(text) { document.getElementById("status").textContent = text; }

  // What the page shows, apart from the on and locked states: while it stays
  // the same the buttons are only recoloured, so a tap never lands on a
  // button that a poll is replacing.
  var shownLayout = null;

  function buttonClass(btn) { return (btn.bIsOn ? "on" : "") + (btn.bIsLocked ? " locked" : ""); }

  function draw(d) {
    data = d;
    document.getElementById("title").textContent = d.sPageTitle || "VarnelDMX Remote";
    var known = d.aPages.some(function (p) { return p.sID === shownPage; });
    if (!known) shownPage = d.aPages.length > 0 ? d.aPages[0].sID : null;
    var onPage = d.aButtons.filter(function (btn) { return btn.sPageID === shownPage; });
    var layout = JSON.stringify([shownPage, d.aPages.map(function (p) { return [p.sID, p.sName]; }),
                                 onPage.map(function (btn) { return [btn.sButtonID, btn.sCaption]; })]);
    var buttons = document.getElementById("buttons");
    if (layout === shownLayout) {
      onPage.forEach(function (btn, i) { buttons.children[i].className = buttonClass(btn); });
      return;
    }
    shownLayout = layout;
    var pages = document.getElementById("pages");
    pages.textContent = "";
    d.aPages.forEach(function (p) {
      var b = document.createElement("button");
      b.textContent = p.sName;
      b.className = p.sID === shownPage ? "shown" : "";
      b.setAttribute("data-page", p.sID);
      b.onclick = function () { shownPage = p.sID; draw(data); };
      pages.appendChild(b);
    });
    buttons.textContent = "";
    onPage.forEach(function (btn) {
      var b = document.createElement("button");
      b.textContent = btn.sCaption;
      b.className = buttonClass(btn);
      b.setAttribute("data-button", btn.sButtonID);
      b.onclick = function () {
        request("/CGI/BUTTONCLICK.ASP?PageID=" + encodeURIComponent(btn.sPageID) + "&ButtonID=" +
                encodeURIComponent(btn.sButtonID) + "&ButtonAction=Click", draw);
      };
      buttons.appendChild(b);
    });
  }

  function poll() { request("/CGI/GETDATA.ASP", draw); }
  poll();
  setInterval(poll, 1000);
})();
