namespace ks::foundation {}
