# Environment shared by run.sh and test.sh (sourced).
# Qt WebEngine refuses to run as root with its sandbox on; only then is it switched off.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
