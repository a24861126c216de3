namespace ks::driver {}
