// Runs the Khronos glTF validator over the files named on the command line; exits 1 when any
// has an error (warnings are printed), 77 when the validator is not installed.
const fs = require('fs');
const path = require('path');
let validator;
try {
  validator = require(path.resolve(process.argv[2], 'node_modules', 'gltf-validator'));
} catch (e) {
  console.log('glTF validator not installed (scripts/setup installs it when online): skipped');
  process.exit(77);
}
(async () => {
  let failed = false;
  for (const file of process.argv.slice(3)) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {maxIssues: 50});
    const i = report.issues;
    console.log(`${path.basename(file)}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos`);
    for (const m of i.messages)
      if (m.severity <= 1) console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} ${m.pointer || ''}: ${m.message}`);
    if (i.numErrors > 0) failed = true;
  }
  process.exit(failed ? 1 : 0);
})();
