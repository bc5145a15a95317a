'use strict';
// The program is compiled the moment it has come, while the rest of the page loads:
// in one go, which is quick (the browser compiles a function when it first runs),
// so that the page's script finds the module ready and starts the program in its
// own task, with no wait for another. Before the style sheet: a script after one
// waits until it has come. Asked for with XMLHttpRequest: while the page loads,
// Chromium handed it the bytes tens of milliseconds sooner than a fetch() its body
// (docs/performance.md, "The web page"). cmake/WebPage.cmake puts this file into
// the page's head.
var rovniceModule = null;
var rovniceCode = new Promise((resolve, reject) => {
  var request = new XMLHttpRequest();
  request.open('GET', 'rovnice.wasm');
  request.responseType = 'arraybuffer';
  request.onload = () => {
    try {
      if (request.status < 200 || request.status > 299) throw new Error(`rovnice.wasm: ${request.status} ${request.statusText}`);
      resolve(rovniceModule = new WebAssembly.Module(request.response));
    } catch (error) {
      reject(error);
    }
  };
  request.onerror = () => reject(new Error('rovnice.wasm: the request failed'));
  request.send();
});
rovniceCode.catch(() => {});  // the page's script says on the screen why it failed
