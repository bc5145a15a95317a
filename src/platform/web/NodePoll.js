// poll for the programs under Node.js, which has no synchronous wait for a
// descriptor (and emscripten's own poll fails on the standard streams of the raw
// file system): it pauses 10 ms and says that what was asked for is ready, so that
// the caller's next read or write tells. A descriptor that is not ready (EAGAIN)
// is so tried a hundred times a second until it is.
mergeInto(LibraryManager.library, {
  __syscall_poll: function (fds, nfds, timeout) {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 10);
    for (var i = 0; i < nfds; i++) {
      var pollfd = fds + {{{ C_STRUCTS.pollfd.__size__ }}} * i;
      var events = {{{ makeGetValue('pollfd', C_STRUCTS.pollfd.events, 'i16') }}};
      {{{ makeSetValue('pollfd', C_STRUCTS.pollfd.revents, 'events', 'i16') }}};
    }
    return nfds;
  },
});
