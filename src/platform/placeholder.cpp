namespace ks::platform {}
