'use strict';
var DEFAULT_URL = '';
// The flowchart preview: draws every page of the PDF named above (rewritten by the
// flowchart window at each load of a chart) and hands printing to the window.
(function () {
  var pages = document.getElementById('pages');
  var status = document.getElementById('status');
  var scale = 1.0;
  var pdf = null;

  function fileUrl(path) {
    if (/^[a-z][a-z0-9+.-]+:\/\//i.test(path)) return path;
    var url = encodeURI(path).replace(/#/g, '%23').replace(/\?/g, '%3F');
    return 'file://' + (url.charAt(0) === '/' ? '' : '/') + url;
  }

  function render() {
    if (!pdf) return;
    pages.textContent = '';
    var chain = Promise.resolve();
    for (var n = 1; n <= pdf.numPages; n++) {
      (function (number) {
        chain = chain.then(function () { return pdf.getPage(number); }).then(function (page) {
          var viewport = page.getViewport({ scale: scale * 96 / 72 });
          var canvas = document.createElement('canvas');
          canvas.width = Math.floor(viewport.width);
          canvas.height = Math.floor(viewport.height);
          pages.appendChild(canvas);
          return page.render({ canvasContext: canvas.getContext('2d'), viewport: viewport }).promise;
        });
      })(n);
    }
    return chain;
  }

  document.getElementById('zoomIn').addEventListener('click', function () {
    scale = Math.min(scale + 0.25, 4);
    render();
  });
  document.getElementById('zoomOut').addEventListener('click', function () {
    scale = Math.max(scale - 0.25, 0.25);
    render();
  });
  document.getElementById('print').addEventListener('click', function () { window.print(); });

  if (!DEFAULT_URL) {
    status.textContent = 'Önizlenecek akış şeması yok.';
    return;
  }
  pdfjsLib.getDocument({ url: fileUrl(DEFAULT_URL) }).promise.then(function (doc) {
    pdf = doc;
    status.textContent = doc.numPages + ' sayfa';
    return render();
  }).then(function () {
    document.body.setAttribute('data-rendered', 'yes');
  }).catch(function () {
    status.textContent = 'Akış şeması önizlemesi açılamadı.';
  });
})();
