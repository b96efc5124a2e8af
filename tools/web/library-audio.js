// emscripten's own helpers that SDL's browser audio calls from its inline script; linking
// this entry (the web loop calls it) brings them into the page's module.
mergeInto(LibraryManager.library, {
  vexmoor_web_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  vexmoor_web_audio_helpers: function () {},
});
