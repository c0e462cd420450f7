'use strict';
(function () {
  // Every text of the data is put in with textContent, never as markup.
  const data = JSON.parse(document.getElementById('data').textContent);
  const page = document.getElementById('page');

  function el(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined && text !== null) node.textContent = String(text);
    return node;
  }
  function money(value) { return value.toFixed(2); }
  function count(n, one, many) { return n + ' ' + (n === 1 ? one : many); }
  function section(id, title) {
    const node = el('section');
    node.id = id;
    node.appendChild(el('h2', '', title));
    page.appendChild(node);
    const link = el('a', '', title);
    link.href = '#' + id;
    document.getElementById('nav').appendChild(link);
    return node;
  }
  // A table of rows of cells; a cell is text, or [text, class].
  function table(className, headings, rows, rowClass) {
    const t = el('table', className);
    const head = t.createTHead().insertRow();
    headings.forEach(function (h) {
      const th = el('th', typeof h === 'object' ? h[1] : '', typeof h === 'object' ? h[0] : h);
      head.appendChild(th);
    });
    const body = t.createTBody();
    rows.forEach(function (cells, i) {
      const tr = body.insertRow();
      const cls = rowClass ? rowClass(i) : '';
      if (cls) tr.className = cls;
      cells.forEach(function (c) {
        const td = tr.insertCell();
        if (Array.isArray(c)) { td.textContent = c[0]; td.className = c[1]; } else { td.textContent = c; }
      });
    });
    return t;
  }
  const N = 'n';
  // The summary counts set records beside cards: records; the groups of
  // cards alone: cards.
  const tallyHeadings = [['Records', N], ['Copies', N], ['Low', N], ['High', N]];
  const cardHeadings = [['Cards', N]].concat(tallyHeadings.slice(1));
  function tallyCells(t) {
    return [[String(t.records), N], [String(t.copies), N], [money(t.low), N], [money(t.high), N]];
  }
  function box(parent, title, id, node) {
    const b = el('div', 'box');
    b.appendChild(el('h3', '', title));
    node.id = id;
    b.appendChild(node);
    parent.appendChild(b);
  }

  const sections = [];
  document.getElementById('made').textContent = 'Made ' + data.made;

  // The collection: totals, the table of every card, the chart, the files.
  function showCollection(c) {
    const s = section('collection', 'Collection');
    const grid = el('div', 'grid');
    s.appendChild(grid);
    const types = c.summary.filter(function (l) { return l.file === 'total'; });
    box(grid, 'By card type', 'by-type', table('totals', ['Card type'].concat(tallyHeadings),
      types.map(function (l) { return [l.type].concat(tallyCells(l)); }),
      function (i) { return types[i].type === 'Collection' && i === types.length - 1 ? 'all' : ''; }));
    box(grid, 'By manufacturer (cards)', 'by-maker', table('totals', ['Manufacturer'].concat(cardHeadings),
      c.makers.map(function (m) { return [m.name || '\u2014'].concat(tallyCells(m)); })));
    box(grid, 'By year (cards)', 'by-year', table('totals', ['Year'].concat(cardHeadings),
      c.years.map(function (y) { return [y.name].concat(tallyCells(y)); })));
    s.appendChild(el('h3', '', 'Every card'));
    s.appendChild(cardTable(c));
    if (c.chart) {
      const figure = el('div', 'chart');
      const img = el('img');
      img.alt = 'The value of the whole collection over time';
      img.id = 'chart';
      img.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(c.chart);
      figure.appendChild(img);
      const h = el('h3', '', 'Value over time');
      s.appendChild(h);
      s.appendChild(figure);
    }
    const files = c.summary;
    box(s, 'By file', 'by-file', table('totals', ['Card type', 'File'].concat(tallyHeadings),
      files.map(function (l) { return [l.type, l.file].concat(tallyCells(l)); }),
      function (i) {
        const f = files[i];
        if (f.type === 'Collection') return f.file === 'total' ? 'all' : 'sub';
        return f.file === 'cards' || f.file === 'sets' || f.file === 'total' ? 'sub' : '';
      }));
    sections.push(s);
  }

  // A table of many rows (a collection may hold 50,000 cards): sorted by
  // any column, filtered as one types, and only the rows in view in the
  // page. `spec`: id, filterId, placeholder, columns, rows (arrays),
  // numeric and money (per column), empty (the words for no rows), and
  // totals(visible rows) giving the parts of the line under the filter:
  // [id or '', text].
  function bigTable(spec) {
    const rows = spec.rows;
    const columns = spec.columns;
    const numeric = spec.numeric;
    const moneyColumn = spec.money;
    const wrap = el('div');
    const controls = el('div', 'controls');
    const filter = el('input');
    filter.type = 'search';
    filter.id = spec.filterId;
    filter.placeholder = spec.placeholder;
    filter.setAttribute('aria-label', spec.placeholder);
    filter.autocomplete = 'off';
    const shown = el('div', 'shown');
    controls.appendChild(filter);
    controls.appendChild(shown);
    wrap.appendChild(controls);
    const scroller = el('div', 'scroller');
    const t = el('table', 'cards');
    t.id = spec.id;
    const headRow = t.createTHead().insertRow();
    columns.forEach(function (name, i) {
      const th = el('th', numeric[i] ? N : '', name);
      th.dataset.column = String(i);
      th.tabIndex = 0;
      th.setAttribute('aria-sort', 'none');
      headRow.appendChild(th);
    });
    const body = t.createTBody();
    scroller.appendChild(t);
    wrap.appendChild(scroller);

    // What a filter is compared with: every column, in small letters and
    // without accents (so "pena" finds "Peña").
    function plain(text) { return text.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase(); }
    const haystacks = rows.map(function (r) { return plain(r.join('\u0001')); });
    let order = rows.map(function (_, i) { return i; });
    let visible = order;
    let sortColumn = -1;
    let descending = false;

    function applyFilter() {
      const terms = plain(filter.value).split(/\s+/).filter(Boolean);
      visible = terms.length === 0 ? order : order.filter(function (i) {
        const h = haystacks[i];
        for (let k = 0; k < terms.length; ++k) if (h.indexOf(terms[k]) < 0) return false;
        return true;
      });
      shown.replaceChildren();
      spec.totals(visible.map(function (i) { return rows[i]; })).forEach(function (p) {
        if (p[0]) { const b = el('b', '', p[1]); b.id = p[0]; shown.appendChild(b); }
        else shown.appendChild(document.createTextNode(p[1]));
      });
      scroller.scrollTop = 0;
      render(true);
    }

    function sortBy(column) {
      descending = column === sortColumn ? !descending : false;
      sortColumn = column;
      const sign = descending ? -1 : 1;
      const keys = numeric[column] ? rows.map(function (r) { return r[column]; })
        : rows.map(function (r) { return plain(String(r[column])); });
      order = order.slice().sort(function (a, b) {
        const x = keys[a], y = keys[b];
        return x < y ? -sign : x > y ? sign : a - b;
      });
      Array.prototype.forEach.call(headRow.cells, function (th, i) {
        th.setAttribute('aria-sort', i !== column ? 'none' : descending ? 'descending' : 'ascending');
      });
      applyFilter();
    }

    let rowHeight = 29;
    let first = -1, last = -1;
    let printing = false;
    function rowOf(index) {
      const r = rows[index];
      const tr = document.createElement('tr');
      for (let i = 0; i < r.length; ++i) {
        const td = tr.insertCell();
        td.textContent = moneyColumn[i] ? money(r[i]) : String(r[i]);
        if (numeric[i]) td.className = N;
      }
      return tr;
    }
    function gap(height) {
      const tr = el('tr', 'gap');
      const td = tr.insertCell();
      td.colSpan = columns.length;
      td.style.height = height + 'px';
      return tr;
    }
    // Draws the rows in view and a few beyond, with gaps of the others' height.
    function render(force) {
      if (printing) return;
      const head = t.tHead.offsetHeight;
      const top = Math.max(0, scroller.scrollTop - head);
      const from = Math.max(0, Math.floor(top / rowHeight) - 20);
      const to = Math.min(visible.length, Math.ceil((top + scroller.clientHeight) / rowHeight) + 20);
      if (!force && from === first && to === last) return;
      first = from;
      last = to;
      if (visible.length === 0) {
        body.replaceChildren();
        const tr = body.insertRow();
        const td = tr.insertCell();
        td.colSpan = columns.length;
        td.className = 'empty';
        td.textContent = rows.length === 0 ? spec.empty : 'Nothing matches the filter.';
        return;
      }
      const drawn = document.createDocumentFragment();
      drawn.appendChild(gap(from * rowHeight));
      for (let k = from; k < to; ++k) drawn.appendChild(rowOf(visible[k]));
      drawn.appendChild(gap((visible.length - to) * rowHeight));
      body.replaceChildren(drawn);
      if (body.rows.length > 2) {
        const measured = body.rows[1].getBoundingClientRect().height;
        if (measured > 0 && Math.abs(measured - rowHeight) > 0.5) { rowHeight = measured; render(true); }
      }
    }
    // Paper gets every row that the filter shows.
    function printAll() {
      if (printing) return;
      printing = true;
      const drawn = document.createDocumentFragment();
      for (let k = 0; k < visible.length; ++k) drawn.appendChild(rowOf(visible[k]));
      body.replaceChildren(drawn);
    }
    function printDone() {
      if (!printing) return;
      printing = false;
      render(true);
    }
    window.addEventListener('beforeprint', printAll);
    window.addEventListener('afterprint', printDone);
    window.matchMedia('print').addEventListener('change', function (e) { if (e.matches) printAll(); else printDone(); });

    let pending = false;
    scroller.addEventListener('scroll', function () {
      if (pending) return;
      pending = true;
      requestAnimationFrame(function () { pending = false; render(false); });
    }, { passive: true });
    window.addEventListener('resize', function () { render(true); });
    filter.addEventListener('input', applyFilter);
    headRow.addEventListener('click', function (e) {
      const th = e.target.closest('th');
      if (th) sortBy(Number(th.dataset.column));
    });
    headRow.addEventListener('keydown', function (e) {
      const th = e.target.closest('th');
      if (th && (e.key === 'Enter' || e.key === ' ')) { e.preventDefault(); sortBy(Number(th.dataset.column)); }
    });
    applyFilter();
    requestAnimationFrame(function () { render(true); });
    return wrap;
  }

  function cardTable(c) {
    return bigTable({
      id: 'cards', filterId: 'filter', placeholder: 'Filter: a name, a year, a maker\u2026',
      columns: c.columns, rows: c.cards, empty: 'The collection has no cards yet.',
      numeric: [false, false, false, true, false, true, true, true, false, false, false, false],
      money: [false, false, false, false, false, false, true, true, false, false, false, false],
      totals: function (shown) {
        let copies = 0, low = 0, high = 0;
        shown.forEach(function (r) { copies += r[5]; low += r[5] * r[6]; high += r[5] * r[7]; });
        return [['shown-cards', String(shown.length)], ['', ' of ' + c.cards.length + ' cards, '],
          ['shown-copies', String(copies)], ['', ' copies, low '], ['shown-low', money(low)],
          ['', ', high '], ['shown-high', money(high)]];
      }
    });
  }

  function showWants(wants) {
    const s = section('wants', 'Want list');
    if (wants.length === 0) {
      s.appendChild(el('p', 'empty', 'No set is being built: a set of quantity 0 in a set file (SETs in the ' +
        'selection) names the cards it wants.'));
    }
    wants.forEach(function (w) {
      const b = el('div', 'want');
      b.appendChild(el('h3', '', [w.type, w.maker, w.year, w.note].filter(Boolean).join('  ') +
        '  ' + w.first + '-' + w.last));
      b.appendChild(el('p', 'owned', w.have + ' of ' + w.size + ' owned (' + w.percent + '%)'));
      const meter = el('div', 'meter');
      const bar = el('span');
      bar.style.width = w.percent + '%';
      meter.appendChild(bar);
      b.appendChild(meter);
      b.appendChild(el('p', 'missing', 'missing: ' + (w.missing.length === 0 ? 'none' : w.ranges)));
      const named = w.missing.filter(function (n) { return w.names[n]; });
      if (named.length > 0) {
        const list = el('ul', 'names');
        named.forEach(function (n) {
          const li = el('li');
          li.appendChild(el('b', '', n));
          li.appendChild(document.createTextNode(' ' + w.names[n]));
          list.appendChild(li);
        });
        b.appendChild(list);
      }
      s.appendChild(b);
    });
    sections.push(s);
  }

  function showTrades(trades) {
    const s = section('trades', 'Trade list');
    const rows = trades.rows;
    let copies = 0, value = 0;
    rows.forEach(function (r) { copies += r.spare; value += r.value; });
    s.appendChild(el('p', '', 'The copies beyond ' + count(trades.keep, 'copy', 'copies') + ' of each card, ' +
      'highest value first.'));
    s.appendChild(bigTable({
      id: 'trade-table', filterId: 'trade-filter', placeholder: 'Filter the spare copies\u2026',
      columns: ['File', 'No.', 'Name', 'Manufacturer', 'Qty', 'Spare', 'High', 'Value'],
      rows: rows.map(function (r) { return [r.file, r.number, r.name, r.maker, r.quantity, r.spare, r.high, r.value]; }),
      empty: 'No card has copies to spare.',
      numeric: [false, true, false, false, true, true, true, true],
      money: [false, false, false, false, false, false, true, true],
      totals: function (shown) {
        let spare = 0, worth = 0;
        shown.forEach(function (r) { spare += r[5]; worth += r[7]; });
        return [['trade-shown-cards', String(shown.length)], ['', ' of ' + rows.length + ' cards shown, '],
          ['trade-shown-spare', String(spare)], ['', ' spare copies worth '], ['trade-shown-value', money(worth)]];
      }
    }));
    const total = el('p', 'total', 'Total: ' + count(copies, 'spare copy', 'spare copies') + ' of ' +
      count(rows.length, 'card', 'cards') + ', worth ' + money(value));
    total.id = 'trade-total';
    s.appendChild(total);
    sections.push(s);
  }

  const titles = [];
  if (data.collection) { showCollection(data.collection); titles.push('collection'); }
  if (data.wants) { showWants(data.wants); titles.push('want list'); }
  if (data.trades) { showTrades(data.trades); titles.push('trade list'); }
  document.title = 'STACKWISE: ' + titles.join(', ');
  document.documentElement.dataset.ready = '1';
})();
