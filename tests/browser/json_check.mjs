// Reads the output of json_samples on standard input: every JSON text must parse
// with JavaScript's own parser and give back exactly the bytes it was made from.
import fs from 'node:fs';

let failed = 0;
for (const line of fs.readFileSync(0, 'utf8').split('\n').filter(Boolean)) {
  const space = line.indexOf(' ');
  const head = line.slice(0, space);
  const json = line.slice(space + 1);
  try {
    const value = JSON.parse(json);
    if (head === 'payload') {
      const keys = Object.keys(value).join(',');
      const ok = keys === 'menuVisible,hudVisible,modalVisible,blockPointer,leftLines,rightLines,centerLine,' +
        'contentBlocks,toastText,modalKicker,modalTitle,modalBody,modalLines,primaryAction,primaryLabel,' +
        'secondaryAction,secondaryLabel' && value.toastText === '맞았습니다.' &&
        value.contentBlocks[0].lineHeight === 1.15 && value.contentBlocks[0].text === '기차';
      if (!ok) {
        failed += 1;
        console.log(`FAIL payload: ${json}`);
      }
    } else if (head === 'pagetexts') {
      // The texts the page shows itself: the guide's sixteen lines and the feedback texts.
      const ok = Object.keys(value).join(',') === 'guide,correct,wrong,tryAgain,answerShown' &&
        value.guide.length === 16 && value.tryAgain === '한 번 더 골라 보세요.' &&
        value.answerShown === '정답을 확인해 보세요.' &&
        value.guide[0] === '조각말 안내' && value.guide[1] === '' &&
        value.guide[4] === '- 보기 둘은 보이는 글자가 같고, 7단계부터는 대개 넷 다 같습니다.' &&
        value.correct === '맞았습니다.' && value.wrong === '문장을 한 번 더 읽어 보세요.';
      if (!ok) {
        failed += 1;
        console.log(`FAIL page texts: ${json}`);
      }
    } else if (Buffer.from(value, 'utf8').toString('hex') !== head) {
      failed += 1;
      console.log(`FAIL ${json} reads back as ${JSON.stringify(value)}`);
    }
  } catch (error) {
    failed += 1;
    console.log(`FAIL ${json}: ${error}`);
  }
}
console.log(failed === 0 ? 'every JSON text parses back' : `${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
