// Under Node.js the program's standard streams are the process's descriptors 0, 1
// and 2 (NODERAWFS), but emscripten answers fstat on them through a path they do
// not have. Each gets the path of its descriptor, /dev/fd/N, so that fstat tells a
// terminal from a pipe or a file as it does for a native program.
Module['preRun'] = [function () {
  addOnPreMain(function () {
    for (var fd = 0; fd < 3; fd++) {
      if (FS.streams[fd]) FS.streams[fd].path = '/dev/fd/' + fd;
    }
  });
}];
