// Runtime helpers that the prefix's SDL calls from its inline JavaScript (its audio callback,
// and resuming the audio context at the first gesture) without naming them as dependencies;
// emscripten's own SDL port would pull them in.
mergeInto(LibraryManager.library, {
  knife_sdl_runtime__deps: ["$autoResumeAudioContext", "$dynCall"],
  knife_sdl_runtime: function () {},
});
