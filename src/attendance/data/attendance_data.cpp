// placeholder so the data library has a source
