#!/usr/bin/env bash
# Signs a built program in place with an Authenticode signature (SHA-256) and checks it.
#
#   scripts/sign.sh <program> <certificate> <key>
#
#   <program>      a Windows program or library (PE file), e.g. dist/i686/VarnelSetup.exe; it is
#                  replaced by the signed file only when signing and checking both succeeded, so
#                  a failure leaves it as it was. A signature it already has is replaced.
#   <certificate>  the code-signing certificate, PEM or DER. A PEM file may hold the chain after
#                  it (the signing certificate first); the whole chain goes into the signature.
#   <key>          the certificate's private key, PEM or DER, not encrypted.
#
# No time stamp is added: without one the signature counts only while the certificate is valid,
# so whoever publishes the program adds it afterwards, from the time-stamping service of their
# choice (osslsigncode add -t <url> -in <signed> -out <stamped>).
#
# The check: osslsigncode verifies the signature against the file's bytes as written, that it was
# made with <certificate> (its SHA-256 hash), and the certificate's chain up to a trusted one:
# <certificate> itself (self-signed, or a chain file that ends in its root), or the PEM file named
# by NX_SIGN_TRUSTED (e.g. the issuing authority's root, which the signature does not carry).
#
# Exit status: 0 signed and checked, 1 signing or checking failed, 2 wrong use.
set -euo pipefail

usage() {
  echo "usage: $0 <program> <certificate> <key>" >&2
  exit 2
}
fail() {
  echo "sign.sh: $*" >&2
  exit 1
}

[ $# -eq 3 ] || usage
program="$1" certificate="$2" key="$3"

for tool in osslsigncode openssl; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup.sh installs it)"
done
[ -f "$program" ] || fail "no program at $program"
[ -w "$program" ] || fail "$program cannot be written (it is signed in place)"
[ "$(head -c 2 "$program")" = MZ ] || fail "$program is no Windows program (no MZ header)"
[ -f "$certificate" ] && [ -r "$certificate" ] || fail "cannot read the certificate $certificate"
[ -f "$key" ] && [ -r "$key" ] || fail "cannot read the key $key"
trusted="${NX_SIGN_TRUSTED:-}"
if [ -n "$trusted" ]; then
  [ -f "$trusted" ] && [ -r "$trusted" ] || fail "cannot read NX_SIGN_TRUSTED=$trusted"
fi

# The work folder lies beside the program, so the signed file is moved over it in one rename.
folder="$(cd "$(dirname "$program")" && pwd)"
work="$(mktemp -d "$folder/.$(basename "$program").signing.XXXXXX")" ||
  fail "cannot make a work folder in $folder"
trap 'rm -rf "$work"' EXIT

# The signing certificate (the first of the file) in PEM, as verification wants it.
if ! openssl x509 -in "$certificate" -out "$work/certificate.pem" 2>/dev/null &&
   ! openssl x509 -inform DER -in "$certificate" -out "$work/certificate.pem" 2>/dev/null; then
  fail "$certificate holds no certificate (PEM or DER)"
fi
# A key that does not belong to the certificate would make a signature nobody can verify. An
# empty pass phrase makes an encrypted key fail here instead of waiting for one to be typed.
openssl x509 -in "$work/certificate.pem" -noout -pubkey >"$work/certificate.pub" ||
  fail "cannot read the public key of $certificate"
if ! openssl pkey -in "$key" -passin pass: -pubout -out "$work/key.pub" 2>"$work/openssl.log"; then
  cat "$work/openssl.log" >&2
  fail "cannot read the private key $key (an encrypted key is not supported)"
fi
cmp -s "$work/certificate.pub" "$work/key.pub" || fail "the key $key does not belong to $certificate"

if ! osslsigncode sign -certs "$certificate" -key "$key" -h sha256 \
       -in "$program" -out "$work/signed" </dev/null >"$work/sign.log" 2>&1; then
  cat "$work/sign.log" >&2
  fail "osslsigncode could not sign $program"
fi

leaf_hash="$(openssl x509 -in "$work/certificate.pem" -outform DER | sha256sum | cut -d ' ' -f 1)"
if [ -z "$trusted" ]; then
  # The whole file as PEM: the certificate and any chain after it.
  if grep -q -- '-----BEGIN CERTIFICATE-----' "$certificate"; then
    trusted="$certificate"
  else
    trusted="$work/certificate.pem"
  fi
fi
if ! osslsigncode verify -in "$work/signed" -CAfile "$trusted" -require-leaf-hash "sha256:$leaf_hash" \
       </dev/null >"$work/verify.log" 2>&1; then
  cat "$work/verify.log" >&2
  fail "the signed $program did not verify (trusted certificates: $trusted); $program is unchanged"
fi

chmod --reference="$program" "$work/signed"
mv -f "$work/signed" "$program"
echo "signed $program (SHA-256, no time stamp) with $(openssl x509 -in "$work/certificate.pem" -noout -subject)"
