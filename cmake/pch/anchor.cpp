// The one source of the libraries that build the precompiled headers the others reuse.
